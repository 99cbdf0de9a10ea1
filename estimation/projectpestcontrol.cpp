/*
 * Joins the PEST control files of several scenarios into one for a project. ReadControlFile loads
 * a scenario's parameters and observations, ParameterMismatch tells whether two scenarios share
 * the same adjustable parameters, and CheckRenamedObservations makes sure the numbered observation
 * names exist and are unique. JoinControlText then takes the first scenario's file as its base and
 * puts in all scenarios' observations, the project's model command and the project's file names.
 * The checks belong before the join, which does not repeat them. Problems come back as text, and
 * an empty string means success.
 */
#include "estimation/projectpestcontrol.h"

#include "estimation/modelcommand.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestparameters.h"
#include "shared/strformat.h"
#include "shared/words.h"

#include <algorithm>
#include <cmath>
#include <set>

const char* const kCultivarCoefficientCodes =
    "p1,p2,p5,g2,g3,ph,pd,pv,g1,CS,PP,EM,FH,FD,SD,FF,LF,SL,SI,XF,WT,SF,SP,PU,po,pr,g4,pd,tc";

namespace {

// Tells at which underscore the kept end of an observation name begins: the first one or the last
// one.
enum class Tail { First, Last };

// A name containing key becomes prefix, the scenario's number, and the end of the name chosen by
// tail.
struct NumberingKey {
    const char* key;
    const char* prefix;
    Tail tail;
};

// Tested in this order; the first key found anywhere in the name decides.
const NumberingKey kNumberingKeys[] = {
    {"soilpres", "sph_s", Tail::First}, {"plantht", "ht_s", Tail::First},    {"lai", "lai_s", Tail::First},
    {"grainbm", "yld_s", Tail::First},  {"profwat", "pw_s", Tail::First},    {"soilwat", "sw_s", Tail::First},
    {"plantbm", "bm_s", Tail::First},   {"plantbgb", "bgb_s", Tail::First},  {"wat_tab", "wt_s", Tail::Last},
    {"tf_wat", "tfw_s", Tail::Last},    {"tf_n", "tfn_s", Tail::Last},       {"tf_p1", "tfp1_s", Tail::Last},
    {"tf_p2", "tfp2_s", Tail::Last},    {"tf_p3", "tfp3_s", Tail::Last},     {"ro_wat", "row_s", Tail::Last},
    {"ro_n", "ron_s", Tail::Last},      {"ro_p1", "rop1_s", Tail::Last},     {"ro_p2", "rop2_s", Tail::Last},
    {"ro_p3", "rop3_s", Tail::Last},    {"et", "et_s", Tail::First},         {"plntNup", "pnu_s", Tail::First},
    {"grnNup", "gnu_s", Tail::First},   {"compNO3", "cno3_s", Tail::First},  {"tot_no3", "tno3_s", Tail::Last},
    {"compNH4", "cnh4_s", Tail::First}, {"tot_nh4", "tnh4_s", Tail::Last},   {"comp_p", "cmp_s", Tail::First},
    {"tot_p", "tot_s", Tail::First},    {"soilt", "stmp_s", Tail::First},    {"soilsoc", "soc_s", Tail::First},
    {"comp_srp", "csrp_s", Tail::Last}, {"tot_srp", "tsrp_s", Tail::Last},   {"comp_frp", "cfrp_s", Tail::Last},
    {"tot_frp", "tfrp_s", Tail::Last},  {"comp_fhp", "cfhp_s", Tail::Last},  {"tot_fhp", "tfhp_s", Tail::Last},
    {"comp_ihp", "cihp_s", Tail::Last}, {"tot_ihp", "tihp_s", Tail::Last},   {"comp_shp", "cshp_s", Tail::Last},
    {"tot_shp", "tshp_s", Tail::Last},  {"anthesis", "ant_s", Tail::Last},   {"maturity", "mat_s", Tail::Last},
};

bool contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// Shared message for a control file that ends before an expected section.
std::string incomplete(const std::string& name)
{
    return "Scenario \"" + name + "\" has an incomplete pest control file.";
}

// A template pair of the first scenario's control file as the project's file
// names it: both files are written into the project's "pest" folder, whatever
// the scenario's calibration folder is called ("./PEST/p2pcul1.tpl").
std::string inProjectPest(const std::string& line)
{
    // Each word loses its quotes and its folder, whichever slash it uses, and gets "./pest/" in
    // front; the words are joined with tabs. A line with "./PEST/p2pcul1.tpl" thus yields
    // ./pest/p2pcul1.tpl, without quotes.
    std::string out;
    for (std::string word : SplitWords(line)) {
        word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
        const std::size_t sep = word.find_last_of("\\/");
        out += (out.empty() ? "" : "\t") + std::string("./pest/") + (sep == std::string::npos ? word : word.substr(sep + 1));
    }
    return out;
}

std::string where(const std::string& path, std::size_t index)
{
    return nivor::PathName(path) + ":" + std::to_string(index + 1) + ": ";
}

// A name the joined control file passes on to the suite keeps its rule.
bool checkName(const std::string& name, const std::string& at, const char* what, std::string& error)
{
    const std::string problem = nivor::PestNameProblem(name);
    if (problem.empty())
        return true;
    error = at + what + " \"" + name + "\" " + problem;
    return false;
}

// Returns false and fills error when the word is no number, so callers can chain several reads
// with || and stop at the first failure.
bool readDouble(const std::string& word, double& out, const std::string& at, const char* field, std::string& error)
{
    const NumberStatus s = ParseDouble(word, out);
    if (s == NumberStatus::Ok)
        return true;
    error = at + field + ": " + DescribeNumberProblem(s, word);
    return false;
}

// Reads the word as a double first, so text that is no number and a number that does not fit an
// int get different messages.
bool readInt(const std::string& word, int& out, const std::string& at, const char* field, std::string& error)
{
    double d = 0;
    if (!readDouble(word, d, at, field, error))
        return false;
    if (CheckedFloatToInt(d, out))
        return true;
    error = at + field + ": " + word + " is no whole number in range";
    return false;
}

} // namespace

// Looks only at the second and third characters of the name: "ag21" gives "g2", which is in the
// list of codes. The comparison is case-sensitive, and names under three characters never match.
bool IsCultivarParameter(const std::string& codes, const std::string& name)
{
    if (name.size() < 3)
        return false;
    const std::string code = name.substr(1, 2);
    for (const std::string& c : SplitWords(codes, ","))
        if (c == code)
            return true;
    return false;
}

// Gives an observation a name that carries its scenario's number, so equal names from different
// scenarios stay apart. "lai_5" in scenario 2 becomes "lai_s2_5". An empty result means that no
// key matched.
std::string ProjectObservationName(const std::string& name, unsigned k)
{
    for (const NumberingKey& key : kNumberingKeys) {
        if (!contains(name, key.key))
            continue;
        // Keys that contain an underscore themselves mostly need the last one: "tf_n_12" in
        // scenario 3 becomes "tfn_s3_12", while the first underscore would give "tfn_s3_n_12". A
        // name without an underscore gets no tail.
        const std::size_t at = key.tail == Tail::First ? name.find('_') : name.rfind('_');
        return key.prefix + std::to_string(k) + (at == std::string::npos ? std::string() : name.substr(at));
    }
    return {};
}

// Walks through the file once, section by section, so the sections must come in the order searched
// for here. Records are appended to the object's lists, so each object should read one file. After
// an error the lists may be partly filled.
std::string CScenPestControl::ReadControlFile(const std::string& path)
{
    std::vector<std::string> lines;
    const std::string found = nivor::FindPathNoCase(path);
    if (found.empty() || !nivor::ReadTextLines(found, lines).ok)
        return "Scenario " + name + " does not have a main.pst file.\nOpen the scenario and write its PEST files "
               "(Run Optimization/Uncertainty, step 1: Write) first.";
    std::size_t k = 0;
    while (k < lines.size() && !contains(lines[k], "* parameter data"))
        ++k;
    if (k >= lines.size())
        return incomplete(name);
    std::string error;
    // Starts after the heading and runs up to the observation groups, so the tie lines that follow
    // the full parameter lines are read as well.
    for (++k; k < lines.size() && !contains(lines[k], "* observation groups"); ++k) {
        const std::vector<std::string> w = SplitWords(lines[k]);
        if (w.empty())
            continue;
        const std::string at = where(found, k);
        // In a two-word tie line the second word is the leading parameter's name, so it has to
        // pass the name rule too.
        if (!checkName(w[0], at, "parameter name", error) || (w.size() == 2 && !checkName(w[1], at, "parameter name", error)) ||
            (w.size() > 6 && !checkName(w[6], at, "parameter group", error)))
            return error;
        PestParameterLine p;
        p.PARNME = w[0];
        // For a tie line this holds the leader's name, which lets ParameterMismatch notice a
        // follower tied to a different parameter.
        p.PARTRANS = w.size() > 1 ? w[1] : "";
        p.PARCHGLIM = w.size() > 2 ? w[2] : "";
        // A tie line holds two words; the numbers of a shorter line stay 0.
        if ((w.size() > 3 && !readDouble(w[3], p.PARVAL1, at, "PARVAL1", error)) ||
            (w.size() > 4 && !readDouble(w[4], p.PARLBND, at, "PARLBND", error)) ||
            (w.size() > 5 && !readDouble(w[5], p.PARUBND, at, "PARUBND", error)) ||
            (w.size() > 7 && !readInt(w[7], p.SCALE, at, "SCALE", error)) ||
            (w.size() > 8 && !readInt(w[8], p.OFFSET, at, "OFFSET", error)) ||
            (w.size() > 9 && !readInt(w[9], p.DERCOM, at, "DERCOM", error)))
            return error;
        p.PARGP = w.size() > 6 ? w[6] : "";
        // A tie line ("follower leader") adjusts nothing itself.
        if (w.size() > 2 && p.PARTRANS != "fixed") {
            if (IsCultivarParameter(kCultivarCoefficientCodes, p.PARNME))
                hasCultivarParameters = true;
            else
                hasPar2ParParameters = true;
        }
        parameters.push_back(std::move(p));
    }
    // The loop must have stopped at the heading; reaching the end of the file means it was cut
    // short.
    if (k >= lines.size())
        return incomplete(name);
    while (k < lines.size() && !contains(lines[k], "* observation data"))
        ++k;
    if (k >= lines.size())
        return incomplete(name);
    for (++k; k < lines.size() && !contains(lines[k], "* model command line"); ++k) {
        const std::vector<std::string> w = SplitWords(lines[k]);
        // A blank line is no observation: counting it would make NOBS wrong.
        if (w.empty())
            continue;
        const std::string at = where(found, k);
        if (w.size() < 4)
            return at + "an observation line needs a name, a value, a weight and a group";
        if (!checkName(w[3], at, "observation group", error))
            return error;
        PestObservationLine o;
        o.OBSNME = w[0];
        // The group is the fourth word, after the value and the weight.
        o.OBGNME = w[3];
        if (!readDouble(w[1], o.OBSVAL, at, "OBSVAL", error) || !readDouble(w[2], o.WEIGHT, at, "WEIGHT", error))
            return error;
        observations.push_back(std::move(o));
    }
    if (k >= lines.size())
        return incomplete(name);
    return {};
}

// Compares by position, so the same parameters in another order are a mismatch. The text describes
// the other scenario ("its parameter 2 ...") and names this one as the reference; it is empty when
// both agree.
std::string CScenPestControl::ParameterMismatch(const CScenPestControl& other) const
{
    if (parameters.size() != other.parameters.size())
        return "it has " + std::to_string(other.parameters.size()) + " parameters where \"" + name + "\" has " +
               std::to_string(parameters.size());
    // The tolerance is absolute: 0.5 and 0.500009 count as equal, 0.5 and 0.50002 do not.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-5; };
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const PestParameterLine& a = parameters[i];
        const PestParameterLine& b = other.parameters[i];
        // A parameter fixed in either scenario is not compared at all, not even by name.
        if (a.PARTRANS == "fixed" || b.PARTRANS == "fixed")
            continue;
        const std::string which = "its parameter " + std::to_string(i + 1) + ", " + b.PARNME + ", ";
        if (a.PARNME != b.PARNME)
            return which + "stands where \"" + name + "\" has " + a.PARNME;
        if (a.PARTRANS != b.PARTRANS)
            return which + "is " + b.PARTRANS + " where \"" + name + "\" has it " + a.PARTRANS;
        if (!near(a.PARVAL1, b.PARVAL1) || !near(a.PARLBND, b.PARLBND) || !near(a.PARUBND, b.PARUBND))
            return which + "has another initial value or bounds than in \"" + name + "\"";
        if (a.PARGP != b.PARGP)
            return which + "is in group " + b.PARGP + " where \"" + name + "\" has it in " + a.PARGP;
        if (a.SCALE != b.SCALE || a.OFFSET != b.OFFSET || a.DERCOM != b.DERCOM)
            return which + "has another scale, offset or derivative command than in \"" + name + "\"";
    }
    return {};
}

// Writes one line per observation: new name, value, weight and group. An observation without a
// matching key would get an empty name here, which CheckRenamedObservations reports beforehand.
std::string CScenPestControl::RenamedObservations(unsigned k) const
{
    std::string out;
    for (const PestObservationLine& o : observations)
        out += ProjectObservationName(o.OBSNME, k) + " " + nivor::StreamNumber(o.OBSVAL) + " " + nivor::StreamNumber(o.WEIGHT) + " " +
               o.OBGNME + "\n";
    return out;
}

std::string CheckRenamedObservations(const ScenarioPestControls& records)
{
    // One set serves all scenarios, because the names must be unique in the whole joined file.
    // Shortening can also make two names of one scenario equal: "tf_n_a_1" and "tf_n_b_1" both
    // become "tfn_s1_1".
    std::set<std::string> seen;
    for (std::size_t k = 0; k < records.size(); ++k) {
        for (const PestObservationLine& o : records[k]->observations) {
            // Scenarios are numbered from 1 in list order, the same numbering JoinControlText
            // uses; the check holds only if both get the same list.
            const std::string renamed = ProjectObservationName(o.OBSNME, static_cast<unsigned>(k + 1));
            if (renamed.empty())
                return "Scenario \"" + records[k]->name + "\": the observation " + o.OBSNME +
                       " has no name in the project's numbering.";
            if (!seen.insert(renamed).second)
                return "Scenario \"" + records[k]->name + "\": the observation " + o.OBSNME + " becomes " + renamed +
                       ", a name another observation already has.";
        }
    }
    return {};
}

// Copies the base from top to bottom, replacing parts on the way, with k as the position reached
// so far. When error is set, text may hold an unfinished file and must not be used.
JoinedControl JoinControlText(const std::vector<std::string>& base, const ScenarioPestControls& records, int templates,
                              int instructionFiles, bool sameSoil)
{
    JoinedControl r;
    if (records.empty() || base.size() < 5) {
        r.error = "main.pst: the first scenario's control file is too short";
        return r;
    }
    const CScenPestControl& first = *records.front();
    std::string& out = r.text;
    for (std::size_t k = 0; k < 3; ++k)
        out += base[k] + "\n";

    const std::vector<std::string> counts = SplitWords(base[3]);
    // Of the five counts only the second, NOBS, changes, to the sum over all scenarios. Two
    // scenarios with 10 and 15 observations give 25.
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (static_cast<std::size_t>(i) >= counts.size() || ParseInt(counts[static_cast<std::size_t>(i)], values[i]) != NumberStatus::Ok) {
            r.error = "main.pst:4: five whole numbers expected (NPAR NOBS NPARGP NPRIOR NOBSGP)";
            return r;
        }
    }
    int observationCount = 0;
    for (const auto& rec : records)
        observationCount += rec->ObservationCount();
    values[1] = observationCount;
    for (int v : values)
        out += std::to_string(v) + " ";
    out += "\n";

    const std::vector<std::string> files = SplitWords(base[4]);
    if (files.size() < 7) {
        r.error = "main.pst:5: seven words expected (NTPLFLE NINSFLE PRECIS DPOINT and three values)";
        return r;
    }
    // The first two words, the numbers of template and instruction files, come from the caller;
    // the next five are kept from the base.
    out += std::to_string(templates) + " " + std::to_string(instructionFiles) + " ";
    for (std::size_t i = 2; i < 7; ++i)
        out += files[i] + " ";
    out += "\n";

    // Copies everything through the observation heading, including the first scenario's
    // parameters, which stand for all scenarios.
    std::size_t k = 5;
    for (; k < base.size(); ++k) {
        out += base[k] + "\n";
        if (contains(base[k], "* observation data"))
            break;
    }
    if (k >= base.size()) {
        r.error = incomplete(first.name);
        return r;
    }
    for (std::size_t s = 0; s < records.size(); ++s)
        out += records[s]->RenamedObservations(static_cast<unsigned>(s + 1));
    // Skips the first scenario's own observations, which were already written above under their
    // new names.
    while (k < base.size() && !contains(base[k], "* model command line"))
        ++k;
    // The heading needs at least one line after it, the command that is replaced below.
    if (k + 1 >= base.size()) {
        r.error = incomplete(first.name);
        return r;
    }
    out += base[k] + "\n";
    // The project's own model command replaces the scenario's.
    ++k;
    out += nivor::ModelCommand("pest") + "\n";
    if (++k < base.size())
        out += base[k++] + "\n";  // "* model input/output"

    // With the same soil the par2par template is kept even if the first scenario adjusts no such
    // parameter.
    const bool keepPar2Par = first.hasPar2ParParameters || sameSoil;
    int templateLines = 0;
    bool instructionsWritten = false;
    for (; k < base.size(); ++k) {
        const std::string& line = base[k];
        // The first .ins line was replaced by a line for every scenario, so further .ins lines
        // directly after it are dropped. The first other line ends the loop and is copied below
        // with the rest.
        if (instructionsWritten) {
            if (contains(line, ".ins"))
                continue;
            break;
        }
        if (contains(line, "par2par")) {
            if (keepPar2Par) {
                out += inProjectPest(line) + "\n";
                ++templateLines;
            }
        } else if (contains(line, "p2pcul")) {
            if (first.hasCultivarParameters) {
                out += inProjectPest(line) + "\n";
                ++templateLines;
            }
        } else if (contains(line, ".ins")) {
            // Pairs each scenario's instruction file with the output in that scenario's copy: the
            // second one gets "./pest/S2main.ins" and the COMP2EXP.OUT in its CopyName folder.
            for (std::size_t s = 0; s < records.size(); ++s)
                out += "\"./pest/S" + std::to_string(s + 1) + "main.ins\"\t\"./" + records[s]->CopyName() + "/COMP2EXP.OUT\"\n";
            instructionsWritten = true;
        }
    }
    if (!instructionsWritten) {
        r.error = "main.pst: the first scenario's control file names no instruction file";
        return r;
    }
    for (; k < base.size(); ++k)
        out += base[k] + "\n";
    // The counts in line 5 must name exactly the files the run will use.
    if (templateLines != templates) {
        r.error = "The joined control file would name " + std::to_string(templateLines) + " template files, but " +
                  std::to_string(templates) + " were written.";
        return r;
    }
    // One instruction line was written for each record, so the caller's count has to equal the
    // number of records.
    if (instructionFiles != static_cast<int>(records.size())) {
        r.error = "The joined control file would name " + std::to_string(records.size()) +
                  " instruction files, but " + std::to_string(instructionFiles) + " were written.";
        return r;
    }
    return r;
}
