#include "estimation/calibrationimport.h"

#include "estimation/pestparametertables.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/strformat.h"
#include "shared/words.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include <sys/stat.h>

namespace {

std::string Trimmed(std::string_view s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

std::string Where(const NamedText& file, std::size_t index)
{
    return file.name + ":" + std::to_string(index + 1) + ": ";
}

// The marker character of a template's first line ("ptf @"), or 0.
char MarkerOf(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return 0;
    const auto words = SplitWords(lines[0], " \t");
    if (words.size() != 2 || nivor::ToLowerAscii(words[0]) != "ptf" || words[1].size() != 1)
        return 0;
    return words[1][0];
}

// The index of the line after the "* parameter data" line (from `from` on),
// or 0 with the message.
std::size_t ParameterData(const NamedText& file, const std::vector<std::string>& lines, std::size_t from,
                          std::string& error)
{
    std::size_t k = from;
    while (k < lines.size() && Trimmed(lines[k]) != "* parameter data")
        ++k;
    if (k == lines.size()) {
        error = file.name + ": no \"* parameter data\" section";
        return 0;
    }
    return k + 1;
}

// The parameters the control file holds fixed (names in lower case); false
// when it has no parameter data.
bool FixedParameters(const NamedText& control, std::set<std::string>& fixed, std::string& error)
{
    const std::vector<std::string> lines = nivor::SplitLines(control.text);
    std::size_t k = ParameterData(control, lines, 0, error);
    if (k == 0)
        return false;
    for (; k < lines.size() && Trimmed(lines[k]).rfind('*', 0) != 0; ++k) {
        const auto words = SplitWords(lines[k], " \t");
        if (words.size() >= 2 && nivor::ToLowerAscii(words[1]) == "fixed")
            fixed.insert(nivor::ToLowerAscii(words[0]));
    }
    return true;
}

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// What the calibration estimated: its adjustable parameters ("direct"), and
// for each value derived from them, the adjustable ones it comes from,
// however many steps away (porosity from the bulk density).
struct EstimatedValues {
    std::set<std::string> direct;
    std::map<std::string, std::set<std::string>> sources;
    bool Estimated(const std::string& name) const { return direct.count(name) || sources.count(name); }
};

// The derivation file: which of its parameters the calibration estimated,
// and the template and model input files it names.
bool EstimatedNames(const NamedText& derivations, const std::set<std::string>& fixed, EstimatedValues& estimated,
                    std::vector<std::pair<std::string, std::string>>& models, std::string& error)
{
    const std::vector<std::string> lines = nivor::SplitLines(derivations.text);
    const char marker = MarkerOf(lines);
    if (marker == 0) {
        error = Where(derivations, 0) + "not a template (its first line is not \"ptf\" and a marker character)";
        return false;
    }
    std::size_t k = ParameterData(derivations, lines, 1, error);
    if (k == 0)
        return false;
    // The derived ones and the names their expressions use.
    std::vector<std::pair<std::string, std::set<std::string>>> derived;
    for (; k < lines.size() && Trimmed(lines[k]).rfind('*', 0) != 0; ++k) {
        const std::string& line = lines[k];
        if (Trimmed(line).empty())
            continue;
        const std::size_t eq = line.find('=');
        const std::string name = nivor::ToLowerAscii(Trimmed(std::string_view(line).substr(0, eq == std::string::npos ? 0 : eq)));
        if (eq == std::string::npos || name.empty()) {
            error = Where(derivations, k) + "not \"name = expression\"";
            return false;
        }
        const std::string rhs = line.substr(eq + 1);
        const std::size_t open = rhs.find(marker);
        if (open != std::string::npos) {
            const std::size_t close = rhs.find(marker, open + 1);
            const std::string parameter = close == std::string::npos
                                              ? std::string()
                                              : nivor::ToLowerAscii(Trimmed(std::string_view(rhs).substr(open + 1, close - open - 1)));
            if (parameter.empty()) {
                error = Where(derivations, k) + "a marker without its parameter's name";
                return false;
            }
            if (!fixed.count(parameter))
                estimated.direct.insert(name);
            continue;
        }
        std::set<std::string> uses;
        for (std::size_t i = 0; i < rhs.size();) {
            if (!IsNameStart(rhs[i])) {
                // A number's exponent ("1e-3") is no name.
                while (i < rhs.size() && !IsNameStart(rhs[i])) {
                    if (std::isdigit(static_cast<unsigned char>(rhs[i])) || rhs[i] == '.') {
                        while (i < rhs.size() && (IsNameChar(rhs[i]) || rhs[i] == '.'))
                            ++i;
                    } else {
                        ++i;
                    }
                }
                continue;
            }
            const std::size_t start = i;
            while (i < rhs.size() && IsNameChar(rhs[i]))
                ++i;
            uses.insert(nivor::ToLowerAscii(rhs.substr(start, i - start)));
        }
        derived.emplace_back(name, std::move(uses));
    }
    // Derived from estimated ones, however many steps away.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, uses] : derived) {
            if (estimated.direct.count(name))
                continue;
            std::set<std::string>& from = estimated.sources[name];
            const std::size_t had = from.size();
            for (const std::string& u : uses) {
                if (estimated.direct.count(u))
                    from.insert(u);
                else if (const auto further = estimated.sources.find(u); further != estimated.sources.end())
                    from.insert(further->second.begin(), further->second.end());
            }
            grew = grew || from.size() != had;
        }
    }
    std::erase_if(estimated.sources, [](const auto& entry) { return entry.second.empty(); });
    if (k < lines.size() && Trimmed(lines[k]) == "* template and model input data") {
        for (++k; k < lines.size() && Trimmed(lines[k]).rfind('*', 0) != 0; ++k) {
            std::vector<std::string> words;
            for (std::string w : SplitWords(lines[k], " \t")) {
                if (w.size() >= 2 && w.front() == '"' && w.back() == '"')
                    w = w.substr(1, w.size() - 2);
                words.push_back(w);
            }
            if (words.empty())
                continue;
            if (words.size() != 2) {
                error = Where(derivations, k) + "not a template and its model input file";
                return false;
            }
            models.emplace_back(words[0], words[1]);
        }
    }
    return true;
}

// Where each value of the model input template lives in the site record:
// one value, or one of a horizon or pesticide named by the number that ends
// the name (horizons modulo 10), or of the horizon that the marker's
// occurrence counts (the macropore lines repeat their markers per horizon).
enum class Index { None, Horizon, Pesticide, Occurrence };
struct Place {
    std::function<float&(CMasterp&, int)> at;
    Index index;
};

const std::map<std::string, Place>& Places()
{
    using P = CMasterp;
    auto pp = [](int k) { return Place{[k](P& p, int h) -> float& { return p.soilpp[h][k]; }, Index::Horizon}; };
    auto hp = [](int k) { return Place{[k](P& p, int h) -> float& { return p.soilhp[h][k]; }, Index::Horizon}; };
    auto one = [](float P::*f) { return Place{[f](P& p, int) -> float& { return p.*f; }, Index::None}; };
    auto pest = [](float (P::*f)[3]) { return Place{[f](P& p, int i) -> float& { return (p.*f)[i]; }, Index::Pesticide}; };
    auto decay = [](int k) { return Place{[k](P& p, int) -> float& { return p.adcayv[k]; }, Index::None}; };
    auto macro = [](int k) { return Place{[k](P& p, int h) -> float& { return p.mcpor[h][k]; }, Index::Occurrence}; };
    static const std::map<std::string, Place> places = {
        {"bd_", pp(2)},          {"por_", pp(3)},          {"s2_", hp(0)},           {"a2_", hp(1)},
        {"n2_", hp(2)},          {"c1_", hp(3)},           {"wr_", hp(4)},           {"ws_", hp(5)},
        {"wc3bar_", hp(6)},      {"wc10bar_", hp(7)},      {"wc15bar_", hp(8)},      {"s1_", hp(9)},
        {"c2_", hp(10)},
        {"lks_", Place{[](P& p, int h) -> float& { return p.clat[h]; }, Index::Horizon}},
        {"chc", one(&P::crustk)},  {"lhg", one(&P::hydgrad)}, {"expr", one(&P::xpresf)}, {"eli", one(&P::effwr)},
        {"tmac", macro(0)},      {"macrad", macro(1)},
        {"dpfp_", pest(&P::dyield)}, {"koc_", pest(&P::xkoc)},   {"ssbh_", pest(&P::halfssa)},
        {"splh_", pest(&P::halfssb)}, {"aero_", pest(&P::halfsa)}, {"anaero_", pest(&P::halfsn)},
        {"ssah_", pest(&P::halfsb)},
        {"stoi", one(&P::r14)},  {"ftof", one(&P::r23)},  {"ftoi", one(&P::r34)},  {"itof", one(&P::r43)},
        {"itos", one(&P::r45)},  {"stof", one(&P::r53)},  {"efden1", one(&P::effden)}, {"efden2", one(&P::denc)},
        {"nh3vol", one(&P::adcay)}, {"nitri", one(&P::anit)}, {"denit", one(&P::adenit)}, {"hurea", one(&P::aurea)},
        {"methane", one(&P::methane)}, {"nitfrn2o", one(&P::nitfrn2o)},
        {"srp", decay(0)},       {"frp", decay(1)},       {"fsh", decay(2)},       {"ish", decay(3)},
        {"ssh", decay(4)},
    };
    return places;
}

// The field of a marker (its name, the how-many-th of that name) and the
// horizon or pesticide it belongs to, or null with the reason.
float* FieldOf(CMasterp& site, const std::string& name, int occurrence, int& index, std::string& why)
{
    const auto& places = Places();
    const auto whole = places.find(name);
    const std::size_t underscore = name.rfind('_');
    const auto numbered = underscore == std::string::npos ? places.end() : places.find(name.substr(0, underscore + 1));
    const std::string number = underscore == std::string::npos ? std::string() : name.substr(underscore + 1);
    const bool digit = number.size() == 1 && std::isdigit(static_cast<unsigned char>(number[0]));
    const Place* place = nullptr;
    if (whole != places.end() && (whole->second.index == Index::None || whole->second.index == Index::Occurrence))
        place = &whole->second;
    else if (numbered != places.end() && digit)
        place = &numbered->second;
    if (!place) {
        why = "the estimate \"" + name + "\" has no place in the scenario's records";
        return nullptr;
    }
    index = 0;
    int count = 1;
    const char* what = "";
    switch (place->index) {
    case Index::None:
        break;
    case Index::Occurrence:
        index = occurrence;
        count = site.HorizonCount();
        what = "horizon";
        break;
    case Index::Horizon:
        index = number[0] == '0' ? 9 : number[0] - '1';
        count = site.HorizonCount();
        what = "horizon";
        break;
    case Index::Pesticide:
        index = number[0] - '1';
        count = site.PesticideCount();
        what = "pesticide";
        break;
    }
    if (index < 0 || index >= count) {
        why = "\"" + name + "\" is of a " + what + " the scenario does not have";
        return nullptr;
    }
    return &place->at(site, index);
}

// The significant digits a number's text shows, trailing zeros included
// ("1.350" shows 4, "0.05" 1, "1.2e-05" 2).
int ShownDigits(const std::string& text)
{
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (!std::isdigit(static_cast<unsigned char>(c)) || (leading && c == '0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// Whether the suite's `text` (its value `exact`) for an estimated parameter
// is the record's value `current` left where the run started. The run's
// start wrote the value in the stream form of six significant digits (as
// the calibration's files write every number): the suite's text is that
// number, or shows at least as many digits and agrees with the record at
// all of them. A shorter text that the record rounds to ("1" for 1.35) is
// a value the run moved to, often a bound.
bool LeftWhereItStarted(const std::string& text, double exact, float current)
{
    const std::string started = nivor::StreamNumber(static_cast<double>(current));
    double start = 0;
    if (text == started || (ParseDouble(started, start) == NumberStatus::Ok && start == exact))
        return true;
    const int digits = ShownDigits(text);
    if (digits < ShownDigits(started))
        return false;
    const std::string shown = nivor::StrFormat("%.*e", std::min(digits, 17) - 1, static_cast<double>(current));
    double rounded = 0;
    return ParseDouble(shown, rounded) == NumberStatus::Ok && rounded == exact;
}

struct Estimate {
    std::string name;
    float* field;
    std::string text;
    double exact;
    float value;
    int lateralHorizon; // the lateral conductivity's horizon, else -1
    std::size_t width;  // of its marker, markers included: the text's room
};

// The estimated markers of one template in its model input file.
bool ReadTemplate(const TemplatePair& pair, const EstimatedValues& estimated, CMasterp& site,
                  std::vector<Estimate>& out, std::string& error)
{
    const std::vector<std::string> tpl = nivor::SplitLines(pair.modelTemplate.text);
    const std::vector<std::string> model = nivor::SplitLines(pair.modelInput.text);
    const char marker = MarkerOf(tpl);
    if (marker == 0) {
        error = Where(pair.modelTemplate, 0) + "not a template (its first line is not \"ptf\" and a marker character)";
        return false;
    }
    if (model.size() != tpl.size() - 1) {
        error = pair.modelInput.name + ": " + std::to_string(model.size()) + " lines, but its template " +
                pair.modelTemplate.name + " makes " + std::to_string(tpl.size() - 1) +
                ": it is not the model input of the calibration's last run";
        return false;
    }
    std::map<std::string, int> seen;
    for (std::size_t k = 1; k < tpl.size(); ++k) {
        const std::string& t = tpl[k];
        const std::string& m = model[k - 1];
        const auto notFollowing = [&] {
            error = Where(pair.modelInput, k - 1) + "the line does not follow its template " +
                    pair.modelTemplate.name + ":" + std::to_string(k + 1) +
                    ": it is not the model input of the calibration's last run";
            return false;
        };
        // Outside its markers the model line is the template's, character for character.
        std::size_t from = 0;
        for (std::size_t open = t.find(marker, from); open != std::string::npos; open = t.find(marker, from)) {
            const std::size_t close = t.find(marker, open + 1);
            if (close == std::string::npos) {
                error = Where(pair.modelTemplate, k) + "a marker that is not closed";
                return false;
            }
            if (m.size() < close + 1 || m.compare(from, open - from, t, from, open - from) != 0)
                return notFollowing();
            const std::string name = nivor::ToLowerAscii(Trimmed(std::string_view(t).substr(open + 1, close - open - 1)));
            const int occurrence = seen[name]++;
            from = close + 1;
            if (!estimated.Estimated(name))
                continue;
            Estimate e{name, nullptr, Trimmed(std::string_view(m).substr(open, close - open + 1)), 0, 0, -1,
                       close - open + 1};
            if (const NumberStatus s = ParseFloat(e.text, e.value); s != NumberStatus::Ok) {
                error = Where(pair.modelInput, k - 1) + "the estimate \"" + name + "\": " +
                        DescribeNumberProblem(s, e.text);
                return false;
            }
            ParseDouble(e.text, e.exact);
            std::string why;
            int index = 0;
            e.field = FieldOf(site, name, occurrence, index, why);
            if (!e.field) {
                error = Where(pair.modelTemplate, k) + why;
                return false;
            }
            if (name.rfind("lks_", 0) == 0)
                e.lateralHorizon = index;
            out.push_back(std::move(e));
        }
        if (m.compare(from, std::string::npos, t, from, std::string::npos) != 0)
            return notFollowing();
    }
    return true;
}

// A name below the scenario folder: "./pest/qvdat.tpl" -> "pest/qvdat.tpl";
// "" for an absolute path or one that climbs out.
std::string PlainRelative(std::string name)
{
    while (name.rfind("./", 0) == 0)
        name.erase(0, 2);
    if (name.empty() || name[0] == '/')
        return {};
    for (const std::string& part : SplitWords(name, "/"))
        if (part == "." || part == "..")
            return {};
    return name;
}

// The file `relative` names below the scenario folder, read only when each
// folder on the way is a folder of the scenario's own and the file a
// regular one: a link there (to a template elsewhere), a FIFO (which would
// hold the read for good) or a file larger than any calibration writes is
// refused and named.
bool ReadNamed(const std::string& scenarioDir, const std::string& relative, const std::string& name, NamedText& out,
               std::string& error)
{
    constexpr off_t kLargest = 64 << 20;
    out.name = name;
    std::string path = scenarioDir;
    const std::vector<std::string> parts = SplitWords(relative, "/");
    for (std::size_t k = 0; k < parts.size(); ++k) {
        path = nivor::JoinPath(path, parts[k]);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            error = path + ": cannot open for reading (" + std::strerror(errno) + ")";
            return false;
        }
        const bool last = k + 1 == parts.size();
        if (S_ISLNK(st.st_mode) || (last ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode))) {
            error = path + ": not " + (last ? "a regular file" : "a folder") +
                    " of the scenario's own (a link or another kind of entry); it is not read";
            return false;
        }
        if (last && st.st_size > kLargest) {
            error = path + ": " + std::to_string(st.st_size) + " bytes, more than a calibration's file holds";
            return false;
        }
    }
    // Read with the same bounds, so that a link or a larger file put at the
    // name since the look above is refused too.
    const nivor::FileResult r =
        nivor::ReadFileBytes(path, out.text, {static_cast<std::size_t>(kLargest), nivor::ReadLinks::Refuse});
    if (!r.ok)
        error = r.error;
    return r.ok;
}

// What the control and derivation files say: the parameters the calibration
// estimated, and the template and model input files the derivations name.
bool ReadEstimatedNames(const CalibrationFiles& files, EstimatedValues& estimated,
                        std::vector<std::pair<std::string, std::string>>& named, std::string& error)
{
    std::set<std::string> fixed;
    return FixedParameters(files.control, fixed, error) &&
           EstimatedNames(files.derivations, fixed, estimated, named, error);
}

// The `estimated` values of the model input files into `site`; "" when all
// were set, else "file:line: what" and `site` is as it was.
std::string SetEstimates(const std::vector<TemplatePair>& models, const EstimatedValues& estimated, CMasterp& site)
{
    std::string error;
    CMasterp result = site;
    std::vector<Estimate> estimates;
    for (const TemplatePair& pair : models)
        if (!ReadTemplate(pair, estimated, result, estimates, error))
            return error;
    // An adjustable parameter the run left where it started keeps every bit
    // of the record's; one it moved is taken, and so is every value derived
    // from it. A parameter no model input shows may have moved: what is
    // derived from it is taken as the run had it. The decision is one per
    // parameter, whatever the widths of its markers: a marker that shows a
    // move takes them all, so an Import that runs again finds the record it
    // made and writes the same values.
    std::set<std::string> moved = estimated.direct;
    for (const Estimate& e : estimates)
        if (estimated.direct.count(e.name))
            moved.erase(e.name);
    for (const Estimate& e : estimates) {
        if (!estimated.direct.count(e.name))
            continue;
        const float current = e.lateralHorizon >= 0 ? LateralKsat(site, e.lateralHorizon) : *e.field;
        if (!LeftWhereItStarted(e.text, e.exact, current))
            moved.insert(e.name);
    }
    std::vector<bool> take(estimates.size());
    for (std::size_t k = 0; k < estimates.size(); ++k) {
        if (estimated.direct.count(estimates[k].name))
            take[k] = moved.count(estimates[k].name) > 0;
        else if (const auto from = estimated.sources.find(estimates[k].name); from != estimated.sources.end())
            take[k] = std::any_of(from->second.begin(), from->second.end(),
                                  [&moved](const std::string& name) { return moved.count(name) > 0; });
    }
    // A value shown by several markers is taken from the widest: it holds
    // the most digits of the run's value, where a narrow one may round it
    // back to where it started, whichever comes last.
    std::map<const float*, std::size_t> widest;
    for (std::size_t k = 0; k < estimates.size(); ++k)
        if (take[k]) {
            const auto [at, first] = widest.emplace(estimates[k].field, k);
            if (!first && estimates[k].width > estimates[at->second].width)
                at->second = k;
        }
    // The lateral conductivity comes last: 0 in the record stands for the
    // vertical one, and stays while the estimate is that.
    for (const bool lateral : {false, true})
        for (std::size_t k = 0; k < estimates.size(); ++k) {
            const Estimate& e = estimates[k];
            if (!take[k] || widest[e.field] != k || (e.lateralHorizon >= 0) != lateral)
                continue;
            if (!lateral || LateralKsat(result, e.lateralHorizon) != e.value)
                *e.field = e.value;
        }
    site = result;
    return {};
}

} // namespace

std::string SetCalibrationEstimates(const CalibrationFiles& files, CMasterp& site)
{
    std::string error;
    EstimatedValues estimated;
    std::vector<std::pair<std::string, std::string>> named;
    if (!ReadEstimatedNames(files, estimated, named, error))
        return error;
    return SetEstimates(files.models, estimated, site);
}

std::string ReadCalibrationEstimates(const std::string& scenarioDir, CMasterp& site)
{
    CalibrationFiles files;
    std::string error;
    const std::string pest = nivor::PestFolderName(scenarioDir);
    if (!ReadNamed(scenarioDir, pest + "/main.pst", "main.pst", files.control, error) ||
        !ReadNamed(scenarioDir, pest + "/par2par.tpl", "par2par.tpl", files.derivations, error))
        return error;
    EstimatedValues estimated;
    std::vector<std::pair<std::string, std::string>> named;
    if (!ReadEstimatedNames(files, estimated, named, error))
        return error;
    for (const auto& [tpl, model] : named) {
        const std::string t = PlainRelative(tpl), m = PlainRelative(model);
        if (t.empty() || m.empty())
            return files.derivations.name + ": \"" + (t.empty() ? tpl : model) +
                   "\" is not a file of the scenario folder";
        TemplatePair pair;
        if (!ReadNamed(scenarioDir, t, nivor::PathName(t), pair.modelTemplate, error) ||
            !ReadNamed(scenarioDir, m, nivor::PathName(m), pair.modelInput, error))
            return error;
        files.models.push_back(std::move(pair));
    }
    const std::string problem = SetEstimates(files.models, estimated, site);
    if (problem.empty())
        return problem;
    // A scenario run after the calibration writes its model inputs afresh
    // from the record, in the record's layout: the estimates are gone from
    // them, which the line-by-line refusal alone does not say.
    const int64_t recorded = nivor::FileModTimeNs(nivor::JoinPath(scenarioDir, pest + "/main.rec"));
    for (const auto& [tpl, model] : named)
        if (nivor::FileModTimeNs(nivor::JoinPath(scenarioDir, PlainRelative(model))) > recorded)
            return "The model input " + nivor::PathName(model) +
                   " was written after the calibration ended, as a run of the scenario writes it: it no longer "
                   "holds the estimates. Run PEST (step 3) again, then Import.\n" +
                   problem;
    return problem;
}
