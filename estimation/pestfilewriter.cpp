/*
 * Turns a scenario's settings, site values and comparison file into what the PEST suite reads: the
 * control file main.pst, the instruction file main.ins and the model script. WriteControlFile
 * drives it: it loads the observations, sets the transform, collects parameter and observation
 * lines in CountedLines, and derives the groups and the counts of the control data from them. The
 * text of main.pst is built and checked before main.ins, the script and main.pst are written, in
 * that order. Failures are shown to the user and returned as a PestResult.
 */
#include "estimation/pestfilewriter.h"

#include "estimation/cultivarcoefficients.h"
#include "estimation/modelcommand.h"
#include "estimation/pestparametertables.h"
#include "shared/words.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/comp2expfile.h"
#include "shared/fileio.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/strformat.h"
#include "shared/pestsettings.h"
#include "shared/programs.h"
#include "shared/workbenchdirs.h"

#include <algorithm>
#include <locale>
#include <set>
#include <sstream>

// Const, yet it hands out settings that can be changed: ControlData mends numbers in them while
// the file is written. The pointer must be set before a writer method uses it, since nothing
// checks it for null.
CPestSettings& CPestFileWriter::Settings() const { return *m_pSettings; }

const CMasterp& CPestFileWriter::Site() const { return *m_pSite; }

std::string PestNumber(double value)
{
    return nivor::StreamNumber(value);
}

// Example: under "log" a value of 50 with a lower bound of 0 gives 0.5, while a lower bound of 2
// is written as it is. The test is a negation, so a bound that is not a number is cut too. A value
// of 0 or below has no usable hundredth, and its bound passes unchanged.
std::string PestLowerBound(const std::string& transform, double value, double lower)
{
    // The suite takes the logarithm of a log-transformed parameter's bounds:
    // a bound of 0 or below is refused, so a range reaching there is cut at a
    // hundredth of the initial value.
    if (transform == "log" && !(lower > 0) && value > 0)
        return PestNumber(value / 100);
    return PestNumber(lower);
}

// Widens the range just enough to hold the value, so a fixed parameter lies within the bounds
// written for it: with a range of 1 to 5, value 0 gives "0 5" and value 7 gives "1 7".
std::string PestFixedBounds(double value, double lower, double upper)
{
    return PestNumber(std::min(lower, value)) + " " + PestNumber(std::max(upper, value));
}

// Joins the bounds of a searched parameter and notes a range that the cut cannot rescue. With
// value 3 and range 0 to 2 under "log", the lower bound becomes 0.03 but the upper one still lies
// below the value, so the entry goes to `unsound` with 0 and 2 as entered. The text is returned
// all the same and the caller decides whether to refuse. With a null `unsound` nothing is noted.
std::string PestSearchBounds(const std::string& name, const std::string& transform, double value, double lower,
                             double upper, std::vector<std::string>* unsound)
{
    // The same condition as in PestLowerBound; the two must change together.
    const bool cut = transform == "log" && !(lower > 0) && value > 0;
    if (cut && !(upper >= value) && unsound)
        unsound->push_back(name + " (value " + PestNumber(value) + "): " + PestNumber(lower) + " to " +
                           PestNumber(upper));
    return PestLowerBound(transform, value, lower) + " " + PestNumber(upper);
}

namespace {

// The lines of a section and the names their field `field` holds (group of a parameter line,
// group of an observation line).
struct CountedLines {
    std::string text;
    int count = 0;
    std::set<std::string> names;

    // `field` counts words from 0. A parameter line reads name, transform, "factor", value, lower,
    // upper, group, so its group is field 6; an observation line reads name, value, weight, group,
    // so field 3. A line with too few words is still added and counted but gives no name. `line`
    // must be a single line without its end, or the count goes wrong.
    void Add(const std::string& line, std::size_t field)
    {
        text += line;
        text += '\n';
        ++count;
        const auto words = SplitWords(line);
        if (field < words.size())
            names.insert(words[field]);
    }
};

} // namespace

// An empty scenario folder leaves the name relative to the current directory. The lookup ignores
// case, so the file is found under the scenario's own spelling on a case-sensitive file system.
std::string CPestFileWriter::ScenarioPath(const std::string& name) const
{
    const std::string path = m_strScenarioDir.empty() ? name : m_strScenarioDir + "/" + name;
    return nivor::ResolvePathNoCase(path);
}

// The model command, the script's argument path and the input/output pairs take the folder name
// from here, so they agree on one folder.
std::string CPestFileWriter::PestName() const
{
    return nivor::PestFolderName(m_strScenarioDir);
}

// With an output folder set, main.ins, main.pst and the script go there instead of into the
// scenario's calibration folder. The paths written inside main.pst do not follow this choice: they
// name the calibration folder relative to the run folder.
std::string CPestFileWriter::PestPath(const std::string& name) const
{
    return m_strOutputDir.empty() ? nivor::PestFile(m_strScenarioDir, name) : nivor::JoinPath(m_strOutputDir, name);
}

// Shows the error at once and returns it, so the callers here pass the result up without a message
// of their own.
PestResult CPestFileWriter::Fail(const std::string& text) const
{
    nivor::Notify(text, nivor::NotifyIcon::Error);
    return {false, text};
}

// ---------------------------------------------------------------- observation groups, weights

PestResult CPestFileWriter::LoadObservations(std::vector<FoundSection>& found, std::vector<std::string>* leftOut) const
{
    std::string error;
    // A missing comparison file only warns and the result stays ok, so FindObservationGroups and
    // WriteControlFile carry on; a refused file has its reason shown and stops them.
    switch (LoadComparisonFile(m_strScenarioDir, found, error, leftOut)) {
    case ComparisonLoad::Missing:
        nivor::Notify("You must have a comp2exp.out file to use PEST!.", nivor::NotifyIcon::Warning);
        break;
    case ComparisonLoad::Refused:
        return Fail(error);
    case ComparisonLoad::Read:
        break;
    }
    return {};
}

PestResult CPestFileWriter::FindObservationGroups(PestObservationLists& lists)
{
    // Emptied first, so that groups from an earlier call do not remain when the file is refused.
    lists = PestObservationLists{};
    std::vector<FoundSection> found;
    const PestResult loaded = LoadObservations(found);
    if (loaded.ok)
        CollectObservations(found, lists);
    return loaded;
}

// Finds the weight of a group through tables of member pointers. The result points into `s`, so it
// can be used to read or change the weight and is valid only as long as `s`. "plantbm" and
// "biomass" share one field. Names are compared with their case, as in "plntNup", and an unknown
// name gives null.
double* CPestFileWriter::ReadObservationWeights(CPestSettings& s, const std::string& group)
{
    static const std::pair<const char*, double CPestSettings::*> single[] = {
        {"soilpres", &CPestSettings::WeightPressureHead}, {"plantbm", &CPestSettings::WeightAGBiomass},
        {"biomass", &CPestSettings::WeightAGBiomass},     {"plantbgb", &CPestSettings::WeightBGBiomass},
        {"soilwat", &CPestSettings::WeightLayerWater},    {"profwat", &CPestSettings::WeightSoilWater},
        {"grainbm", &CPestSettings::WeightYield},         {"lai", &CPestSettings::WeightLAI},
        {"plantht", &CPestSettings::WeightPlantHeight},   {"wat_tab", &CPestSettings::WeightWaterTable},
        {"tf_wat", &CPestSettings::WeightTileWater},      {"tf_nitro", &CPestSettings::WeightTileNitrogen},
        {"ro_wat", &CPestSettings::WeightTotalRunoff},    {"ro_nitro", &CPestSettings::WeightRunoffNitrogen},
        {"et", &CPestSettings::WeightET},                 {"plntNup", &CPestSettings::WeightAGNitrogen},
        {"grnNup", &CPestSettings::WeightGrainN},         {"compNO3", &CPestSettings::WeightLayerNO3N},
        {"tot_no3", &CPestSettings::WeightSoilNO3N},      {"compNH4", &CPestSettings::WeightLayerNH4N},
        {"tot_nh4", &CPestSettings::WeightSoilNH4N},      {"soilt", &CPestSettings::WeightLayerSoilTemp},
        {"soilsoc", &CPestSettings::WeightLayerSoilOM},   {"comp_srp", &CPestSettings::WeightLayerSlowResidue},
        {"tot_srp", &CPestSettings::WeightProfileSlowResidue},
        {"comp_frp", &CPestSettings::WeightLayerFastResidue},
        {"tot_frp", &CPestSettings::WeightProfileFastResidue},
        {"comp_fhp", &CPestSettings::WeightLayerFastHumus},
        {"tot_fhp", &CPestSettings::WeightProfileFastHumus},
        {"comp_ihp", &CPestSettings::WeightLayerIntermediateHumus},
        {"tot_ihp", &CPestSettings::WeightProfileIntermediateHumus},
        {"comp_shp", &CPestSettings::WeightLayerSlowHumus},
        {"tot_shp", &CPestSettings::WeightProfileSlowHumus},
        {"anthesis", &CPestSettings::WeightAnthesis},     {"maturity", &CPestSettings::WeightMaturity},
    };
    for (const auto& [name, field] : single)
        if (group == name)
            return &(s.*field);
    static const std::pair<const char*, double (CPestSettings::*)[3]> perPesticide[] = {
        {"tf_pest", &CPestSettings::WeightTilePesticide},
        {"ro_pest", &CPestSettings::WeightRunoffPesticide},
        {"comp_p#sln", &CPestSettings::WeightLayerSolutionPesticide},
        {"tot_p#sln", &CPestSettings::WeightProfileSolutionPesticide},
        {"comp_p#tot", &CPestSettings::WeightLayerTotalPesticide},
        {"tot_p#tot", &CPestSettings::WeightProfileTotalPesticide},
        {"comp_p#abs", &CPestSettings::WeightLayerAbsorbedPesticide},
        {"tot_p#abs", &CPestSettings::WeightProfileAbsorbedPesticide},
    };
    for (int k = 1; k <= 3; ++k) {
        // A '#' marks where the pesticide number goes; a name without one takes it at the end. For
        // k = 2, "comp_p#sln" becomes "comp_p2sln" and "tf_pest" becomes "tf_pest2", and both
        // answer with element 1 of their weight array.
        for (const auto& [pattern, field] : perPesticide) {
            std::string name = pattern;
            const auto hash = name.find('#');
            if (hash == std::string::npos)
                name += std::to_string(k);
            else
                name.replace(hash, 1, std::to_string(k));
            if (group == name)
                return &(s.*field)[k - 1];
        }
    }
    return nullptr;
}

// Writes one line per value, its name numbered from 1. With a weight of 2, the values 1.5 and -99
// of "lai" give "lai_1 1.5 2 lai" and "lai_2 -99 0.0 lai". A value of -99 keeps its line and
// number and only loses its weight, so the numbers after it do not shift.
void CPestFileWriter::WriteObservationData(std::vector<double>& values, const std::string& group, std::string& out)
{
    const double* weight = ReadObservationWeights(Settings(), group);
    if (weight) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            out += group + "_" + std::to_string(i + 1) + " " + PestNumber(values[i]);
            out += values[i] == -99 ? " 0.0 " + group : " " + PestNumber(*weight) + " " + group;
            out += '\n';
        }
    }
    // Cleared even when the group has no weight and wrote nothing, so a second call with the same
    // list adds no lines.
    values.clear();
}

// ---------------------------------------------------------------- parameter counts and lines

void CPestFileWriter::CountAdjustableParameters(PestParameterCounts& c) const
{
    // Counts from the settings alone, without writing a line. With 4 horizons, only bulk density
    // and the 15 bar water content fitted and one pesticide calibrated, it gives 4 * 2 + 7 = 15
    // parameters in 2 + 3 = 5 groups. main.pst takes its counts from the lines themselves, so a
    // change to what the line writers put out has to be followed here by hand.
    const CPestSettings& s = Settings();
    const int n = Site().HorizonCount();
    c = PestParameterCounts{};
    const bool wc = s.FitWC15Bar || s.FitWC3Bar;
    c.nParameters = n * ((s.FitBulkDensity != 0) + (s.FitKsat != 0) + (s.FitLateralKsat != 0) + (s.FitWC15Bar != 0) +
                         (s.FitWC3Bar != 0));
    // Pore size index and bubbling pressure count only while no water content is fitted, the rule
    // SoilHorizonParameters applies through onlyWithoutWaterContent.
    if (!wc)
        c.nParameters += n * ((s.FitPoreSizeIndex != 0) + (s.FitBubblingPressure != 0));
    for (const MacroporeParameter& m : MacroporeParameters())
        c.nParameters += s.*m.fit != 0;
    for (int k = 0; k < 3; ++k)
        c.nParameters += s.CalibratePesticide[k] ? 7 : 0;
    bool groupUsed[5]{};
    for (const NutrientParameter& p : NutrientParameters()) {
        if (s.*p.fit) {
            if (s.CalibrateNutrients)
                ++c.nParameters;
            groupUsed[p.groupIndex] = true;
        }
    }
    // Held within 0 to 5 whatever number the settings store, because the crop slots run from 0 to
    // 4.
    const int crops = std::min(std::max(s.NumCalibratedCrops, 0), 5);
    for (int i = 0; i < crops; ++i) {
        if (s.CalibrateCrop[i]) {
            // Each cultivar coefficient is a group of its own, so both totals rise by the same
            // number.
            c.nParameters += CultivarParameterCount(s.CropModelType[i]);
            c.nParameterGroups += CultivarParameterCount(s.CropModelType[i]);
        }
    }
    c.wc = wc;
    c.porsz = !wc && s.FitPoreSizeIndex;
    c.abbubpr = !wc && s.FitBubblingPressure;
    c.ksat = s.FitKsat || s.FitLateralKsat;
    c.bd = s.FitBulkDensity != 0;
    for (const MacroporeParameter& m : MacroporeParameters())
        c.macrop |= s.*m.fit != 0;
    c.nutrrates = groupUsed[0];
    c.nutrlgcoef = groupUsed[1];
    c.nutrcoef = groupUsed[2];
    c.nutreff = groupUsed[3];
    c.nutadecay = groupUsed[4];
    // The flags are added as 0 or 1, so a group counts once however many horizons or coefficients
    // it holds. Ksat and lateral Ksat share the group ksat.
    c.nParameterGroups += c.wc + c.porsz + c.abbubpr + c.ksat + c.bd + c.macrop + c.nutrrates + c.nutrlgcoef +
                          c.nutrcoef + c.nutreff + c.nutadecay;
    for (int k = 0; k < 3; ++k) {
        if (s.CalibratePesticide[k]) {
            c.halfl[k] = c.dpct[k] = c.abs[k] = 1;
            c.nParameterGroups += 3;
        }
    }
}

// With the transform "none" a value of 0 passes and stays adjustable; under "log", 0, a negative
// value and one that is not a number all turn "fixed".
std::string CPestFileWriter::AdjustableTransform(double value) const
{
    // The suite refuses a log parameter of 0 or less: such a parameter keeps its value.
    return m_strTransform == "log" && !(value > 0) ? "fixed" : m_strTransform;
}

// Slots count from 0 but names and groups carry the slot number from 1, so slot 1 writes names
// that begin with 2. A slot outside 0 to 4, or one whose CropListIndex is negative, writes
// nothing. The literals bring their own blanks, because the pieces are joined without any:
// codeLiteral has to end in one, and `separator` parts the upper bound from the group.
void CPestFileWriter::WriteCultivarParameterData(int slot, std::string& out, std::vector<std::string>* unsound) const
{
    const CPestSettings& s = Settings();
    if (slot < 0 || slot > 4 || s.CropListIndex[slot] < 0)
        return;
    const int type = s.CropModelType[slot];
    const auto& coefficients = CultivarCoefficientsOfType(type);
    const std::string n = std::to_string(slot + 1);
    for (const CultivarParameterLine& line : CultivarParameterLinesOfType(type)) {
        const CultivarCoefficient& c = coefficients[line.coefficient];
        const double value = (s.*c.initial)[slot];
        // Two ways lead to "fixed": the coefficient is not fitted, or its value cannot go on a log
        // scale. Either way it still gets a line, with bounds widened to hold the value; a
        // searched one is written with its own range and may be noted in `unsound`.
        const std::string transform = (s.*c.fit)[slot] ? AdjustableTransform(value) : "fixed";
        const std::string name = n + SplitWords(line.codeLiteral).at(0);
        out += n + line.codeLiteral + transform + " factor " + PestNumber(value) + " " +
               (transform == "fixed"
                    ? PestFixedBounds(value, (s.*c.lower)[slot], (s.*c.upper)[slot])
                    : PestSearchBounds(name, transform, value, (s.*c.lower)[slot], (s.*c.upper)[slot], unsound)) +
               line.separator + n + line.groupLiteral + "\n";
    }
}

// An index beyond the site's pesticides writes nothing, so a slot ticked for calibration without a
// pesticide adds no parameter. `index` counts from 0 and the names from 1: index 1 ends its names
// in 2 and belongs to groups that start with "pest2".
void CPestFileWriter::WritePesticideParameterData(int index, std::string& out, std::vector<std::string>* unsound) const
{
    if (index < 0 || index >= Site().PesticideCount())
        return;
    const CPestSettings& s = Settings();
    const std::string n = std::to_string(index + 1);
    for (const PesticideParameter& p : PesticideParameters()) {
        const float v = p.value(Site(), index);
        // The suite refuses a log parameter of 0, so a value of 0 or less is never adjusted.
        if (p.adjustable(Site(), index) && v > 0) {
            out += p.name + n + " " + m_strTransform + " factor " + PestNumber(v) + " " +
                   PestSearchBounds(p.name + n, m_strTransform, v, (s.*p.lower)[index], (s.*p.upper)[index], unsound) +
                   " pest" + n + p.group + "\n";
        } else {
            // The range in the settings is not used here: -1 to 1 stretches only as far as the
            // value needs, so 0 is written with "-1 1" and 40 with "-1 40".
            out += p.name + n + " fixed factor " + PestNumber(v) + " " + PestFixedBounds(v, -1, 1) + " pest" + n +
                   p.group + "\n";
        }
    }
}

// ---------------------------------------------------------------- the control file

namespace {

// What the parameter lines could not write as the settings ask: adjustable parameters whose
// range cannot hold their value on the suite's log scale (refused), and tied horizons kept at
// their values because their leader is (told).
struct ParameterProblems {
    std::vector<std::string> unsound;
    std::vector<std::string> keptFixed;
};

// One horizon block of "* parameter data" per fitted soil parameter: the blocks before the
// nutrients, or (`waterContent`) the water-content blocks after them.
void SoilHorizonParameters(const CPestFileWriter& w, bool waterContent, CountedLines& params, std::string& tiedText,
                           ParameterProblems& problems)
{
    // Each block gives one line for every horizon of the site. Ties are gathered apart in
    // `tiedText`, because they follow the whole list of parameter lines and do not count as
    // parameters. The bound arrays hold ten horizons, so the site's count must not exceed that.
    const CPestSettings& s = w.Settings();
    const CMasterp& site = w.Site();
    const int horizons = site.HorizonCount();
    auto soilBlock = [&](const SoilParameter& b) {
        const double(&lower)[10] = s.*b.lower;
        const double(&upper)[10] = s.*b.upper;
        auto fixedAt = [&](int h) { return !b.noTransform && w.AdjustableTransform(b.value(site, h)) == "fixed"; };
        for (int i = 0; i < horizons; ++i) {
            // One digit per horizon: the first is 1, the ninth 9 and the tenth 0. leaderName has
            // to be formed the same way, or a tie would name no parameter.
            const std::string n = std::to_string((i + 1) % 10);
            // Counts from 0. With TiedHorizon 0, 0, 1 the second horizon is tied to the first, but
            // the third is not tied to the second, because the second does not lead itself. A
            // horizon that holds its own number is untied.
            const int leader = s.TiedHorizon[i];
            // A tie names an earlier horizon that leads its own group; any other value is no tie.
            const bool tieAsked =
                s.TieGroup[b.tieGroup] && leader >= 0 && leader < i && s.TiedHorizon[leader] == leader;
            // The suite refuses a tie to a fixed parameter, and a leader of value 0 leaves no ratio to
            // keep: a horizon tied to a fixed one is kept at its value as well, and the user is told.
            const bool leaderFixed = tieAsked && fixedAt(leader);
            // A horizon whose own value must be fixed is not tied either, so `tied` and `fixed`
            // cannot both hold. A parameter marked noTransform skips these value tests, so neither
            // its leaders nor its followers turn fixed.
            const bool tied = tieAsked && !leaderFixed && !fixedAt(i);
            const bool fixed = !tied && !b.noTransform && (fixedAt(i) || leaderFixed);
            const std::string transform = tied ? "tied" : (b.noTransform ? " none" : (fixed ? "fixed" : w.m_strTransform));
            const double value = b.value(site, i);
            const std::string name = std::string(b.prefix) + n;
            const std::string leaderName = std::string(b.prefix) + std::to_string((leader + 1) % 10);
            if (leaderFixed && !fixedAt(i))
                problems.keptFixed.push_back(name + " keeps its value " + PestNumber(value) + ": it is tied to " +
                                             leaderName + ", whose value " + PestNumber(b.value(site, leader)) +
                                             " the suite cannot search on a log scale");
            // For a tied horizon the bounds are worked out with the run's transform rather than
            // the word "tied", so that a lower bound of 0 is still cut under "log".
            params.Add(name + " " + transform + " factor " + PestNumber(value) + " " +
                           (fixed ? PestFixedBounds(value, lower[i], upper[i])
                                  : PestSearchBounds(name, tied ? w.m_strTransform : transform, value, lower[i],
                                                     upper[i], &problems.unsound)) +
                           b.group,
                       6);
            if (tied)
                tiedText += name + " " + leaderName + "\n";
        }
    };
    const bool wc = s.FitWC3Bar || s.FitWC15Bar;
    for (const SoilParameter& b : SoilParameters()) {
        // A water-content block goes out only in the pass that asks for it; blocks marked
        // onlyWithoutWaterContent drop out as soon as either water content is fitted.
        if (!(s.*b.fit) || b.waterContent != waterContent || (b.onlyWithoutWaterContent && wc))
            continue;
        soilBlock(b);
    }
}

void PesticideParameters(const CPestFileWriter& w, CountedLines& params, ParameterProblems& problems)
{
    for (int i = 0; i < 3; ++i)
        if (w.Settings().CalibratePesticide[i]) {
            // The method returns its lines as one text, which is split again so that each line is
            // counted and its group recorded.
            std::string text;
            w.WritePesticideParameterData(i, text, &problems.unsound);
            for (const std::string& line : nivor::SplitLines(text))
                params.Add(line, 6);
        }
}

void CultivarParameters(CPestFileWriter& w, const std::vector<std::string>& cultivarEntries, CountedLines& params,
                        ParameterProblems& problems)
{
    const CPestSettings& s = w.Settings();
    w.ReadCultivarCoefficients(cultivarEntries);
    // A crop's coefficients are parameters only where its templates carry their markers.
    std::set<int> templated;
    // The first word of an entry is skipped and the rest are read as slots from 0: the words "x 0
    // 2" mark slots 0 and 2. Words that are not whole numbers, and negative ones, are passed over.
    for (const std::string& entry : cultivarEntries) {
        const auto words = SplitWords(entry);
        for (std::size_t k = 1; k < words.size(); ++k) {
            int slot = -1;
            if (ParseInt(words[k], slot) == NumberStatus::Ok && slot >= 0)
                templated.insert(slot);
        }
    }
    const int crops = std::min(std::max(s.NumCalibratedCrops, 0), 5);
    // Both conditions are needed: PEST refuses a parameter that no template file holds, so a crop
    // ticked for calibration but absent from the entries gives no lines.
    for (int i = 0; i < crops; ++i)
        if (s.CalibrateCrop[i] && templated.count(i)) {
            std::string text;
            w.WriteCultivarParameterData(i, text, &problems.unsound);
            for (const std::string& line : nivor::SplitLines(text))
                params.Add(line, 6);
        }
}

void NutrientParameterLines(const CPestFileWriter& w, CountedLines& params, ParameterProblems& problems)
{
    const CPestSettings& s = w.Settings();
    // Without the overall switch no nutrient line is written, whatever the single fit flags say.
    if (!s.CalibrateNutrients)
        return;
    for (const NutrientParameter& p : NutrientParameters())
        if (s.*p.fit) {
            const double value = p.value(w.Site());
            const std::string transform = w.AdjustableTransform(value);
            const std::string name = SplitWords(p.pestName).at(0);
            // pestName has to carry its own trailing blank, as nothing else parts it from the
            // transform; messages use only its first word.
            params.Add(std::string(p.pestName) + transform + " factor " + PestNumber(value) + " " +
                           (transform == "fixed"
                                ? PestFixedBounds(value, s.*p.lower, s.*p.upper)
                                : PestSearchBounds(name, transform, value, s.*p.lower, s.*p.upper, &problems.unsound)) +
                           p.group,
                       6);
        }
}

void MacroporeParameterLines(const CPestFileWriter& w, CountedLines& params, ParameterProblems& problems)
{
    const CPestSettings& s = w.Settings();
    for (const MacroporeParameter& m : MacroporeParameters()) {
        if (!(s.*m.fit))
            continue;
        const double v = m.value(w.Site());
        // A value of 0 or less is fixed whatever the transform, so here, unlike in
        // AdjustableTransform, "none" does not keep it adjustable.
        if (v > 0)
            params.Add(std::string(m.name) + " " + w.m_strTransform + " factor " + PestNumber(v) + " " +
                           PestSearchBounds(m.name, w.m_strTransform, v, s.*m.lower, s.*m.upper, &problems.unsound) +
                           " macrop 1 0 1",
                       6);
        else
            params.Add(std::string(m.name) + " fixed factor " + PestNumber(v) + " " +
                           PestFixedBounds(v, s.*m.lower, s.*m.upper) + " macrop 1 0 1",
                       6);
    }
}

// "* parameter groups": the declared groups that a parameter line names, in their order.
CountedLines ParameterGroups(const CPestSettings& s, const CountedLines& params)
{
    // Relies on the group names that the parameter lines recorded: if they name only bd, just that
    // line comes out. A new parameter group needs its line in this function, or its parameters
    // would name a group that is not declared.
    CountedLines groups;
    auto group = [&](const std::string& line) {
        const auto words = SplitWords(line);
        if (!words.empty() && params.names.count(words[0]))
            groups.Add(line, 0);
    };
    // The prefix "pl" with the slot number from 1 must match the group that
    // WriteCultivarParameterData puts on the crop's lines, since names are compared as they stand.
    const int crops = std::min(std::max(s.NumCalibratedCrops, 0), 5);
    for (int i = 0; i < crops; ++i)
        if (s.CalibrateCrop[i])
            for (const std::string& g : CultivarGroupLinesOfType(s.CropModelType[i]))
                group("pl" + std::to_string(i + 1) + g);
    for (const char* g : {"wc  relative\t0.01\t0.0001\tswitch\t2\tparabolic",
                          "porsz  relative\t0.01\t0.0001\tswitch\t2\tparabolic",
                          "abbubpr  relative\t0.01\t0.001\tswitch\t2\tparabolic",
                          "ksat  relative\t0.01\t0.001\tswitch\t2\tparabolic",
                          "bd  relative\t0.01\t0.001\tswitch\t2\tparabolic",
                          "macrop  relative\t0.01\t0.00001\tswitch\t2\tparabolic",
                          "nutrrates  relative\t0.01\t0.0001\tswitch\t2\tparabolic",
                          "nutrlgcoef  relative\t0.01\t0.000000000000001\tswitch\t2\tparabolic",
                          "nutrcoef  relative\t0.01\t0.000000000000001\tswitch\t2\tparabolic",
                          "nutreff  relative\t0.01\t0.0001\tswitch\t2\tparabolic",
                          "nutadecay  relative\t0.01\t0.000000000000001\tswitch\t2\tparabolic"})
        group(g);
    for (int k = 1; k <= 3; ++k) {
        const std::string p = "pest" + std::to_string(k);
        group(p + "halfl\t relative\t0.01\t0.001\tswitch\t2\tparabolic");
        group(p + "dpct\t relative\t0.01\t0.01\tswitch\t2\tparabolic");
        group(p + "abs\t relative\t0.01\t0.1\tswitch\t2\tparabolic");
    }
    return groups;
}

// The five lines of each tile-flow or runoff row (water, nitrogen, three pesticides); the rows
// are consumed.
void RowObservations(std::vector<ObservationRow>& rows, const char* water, const char* nitrogen, const char* pesticide,
                     const char* groupStem, double waterWeight, double nitrogenWeight,
                     const double (&pesticideWeight)[3], const char* waterGroup, const char* nitrogenGroup,
                     CountedLines& observations)
{
    // Three rows give 15 lines. The first tile-flow row yields tf_water_1, tf_n_1, tf_p1_1,
    // tf_p2_1 and tf_p3_1, the pesticides in groups tf_pest1 to tf_pest3. A value of -99 is
    // written too, with weight 0.0, so each row keeps its full set of names.
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const std::string n = std::to_string(j + 1);
        auto line = [&](const std::string& name, double x, double weight, const std::string& g) {
            observations.Add(name + " " + PestNumber(x) + " " +
                                 (x == -99 ? std::string("0.0 ") : PestNumber(weight) + " ") + g,
                             3);
        };
        line(water + n, rows[j].water, waterWeight, waterGroup);
        line(nitrogen + n, rows[j].nitrogen, nitrogenWeight, nitrogenGroup);
        for (int p = 0; p < 3; ++p)
            line(pesticide + std::to_string(p + 1) + "_" + n, rows[j].pesticide[p], pesticideWeight[p],
                 groupStem + std::to_string(p + 1));
    }
    rows.clear();
}

// "* observation data", in its own order (not that of the groups); the lists are consumed.
CountedLines ObservationData(CPestFileWriter& w, PestObservationLists& lists)
{
    const CPestSettings& s = w.Settings();
    CountedLines observations;
    // A group without values adds no line, so the lists below can name every group without asking
    // first which ones were measured.
    auto addObservations = [&](const std::string& name) {
        std::string text;
        w.WriteObservationData(lists.values[name], name, text);
        for (const std::string& line : nivor::SplitLines(text))
            observations.Add(line, 3);
    };
    // A new group has to be named in one of these lists to be written and again in
    // ObservationGroups to be declared. One written through addObservations also needs its weight
    // in ReadObservationWeights, or its values are dropped without a line.
    for (const char* g : {"comp_srp", "tot_srp", "comp_frp", "tot_frp", "comp_fhp", "tot_fhp", "comp_ihp", "tot_ihp",
                          "comp_shp", "tot_shp", "soilpres"})
        addObservations(g);
    RowObservations(lists.tileRows, "tf_water_", "tf_n_", "tf_p", "tf_pest", s.WeightTileWater, s.WeightTileNitrogen,
                    s.WeightTilePesticide, "tf_wat", "tf_nitro", observations);
    addObservations("wat_tab");
    RowObservations(lists.runoffRows, "ro_water_", "ro_n_", "ro_p", "ro_pest", s.WeightTotalRunoff,
                    s.WeightRunoffNitrogen, s.WeightRunoffPesticide, "ro_wat", "ro_nitro", observations);
    for (const char* g : {"plantht", "et", "lai", "grainbm", "plantbm", "plantbgb", "plntNup", "grnNup", "profwat",
                          "soilwat", "compNO3", "tot_no3", "compNH4", "tot_nh4"})
        addObservations(g);
    for (int k = 1; k <= 3; ++k)
        for (const char* stem : {"comp_p#abs", "tot_p#abs", "comp_p#sln", "tot_p#sln", "comp_p#tot", "tot_p#tot"}) {
            std::string name = stem;
            name.replace(name.find('#'), 1, std::to_string(k));
            addObservations(name);
        }
    for (const char* g : {"soilt", "soilsoc", "anthesis", "maturity"})
        addObservations(g);
    return observations;
}

// "* observation groups": each group that holds an observation, in the groups' order.
CountedLines ObservationGroups(const CountedLines& observations)
{
    CountedLines observationGroups;
    std::vector<std::string> groupOrder = {"soilpres", "plantht", "lai",     "grainbm", "profwat",
                                           "soilwat",  "plantbm", "plantbgb", "wat_tab"};
    for (const char* g : {"tf_wat", "tf_nitro", "tf_pest1", "tf_pest2", "tf_pest3", "ro_wat", "ro_nitro", "ro_pest1",
                          "ro_pest2", "ro_pest3", "et", "plntNup", "grnNup", "compNO3", "tot_no3", "compNH4", "tot_nh4"})
        groupOrder.push_back(g);
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        for (const char* w : {"abs", "sln", "tot"}) {
            groupOrder.push_back("comp_p" + n + w);
            groupOrder.push_back("tot_p" + n + w);
        }
    }
    for (const char* g : {"soilt", "soilsoc", "comp_srp", "tot_srp", "comp_frp", "tot_frp", "comp_fhp", "tot_fhp",
                          "comp_ihp", "tot_ihp", "comp_shp", "tot_shp", "anthesis", "maturity"})
        groupOrder.push_back(g);
    // A group whose values are all -99 is still declared, since its lines are written with weight
    // 0.0 and name it.
    for (const std::string& g : groupOrder)
        if (observations.names.count(g))
            observationGroups.Add(g, 0);
    return observationGroups;
}

// The header and "* control data", once the counts are known. The control numbers the suite
// cannot take are mended in the settings first, and MAXSING follows the parameters.
std::string ControlData(CPestSettings& s, const ControlDataReplaced& replaced, int parameters, int observations,
                        int groups, int observationGroups, std::size_t cultivarFiles)
{
    // With a first lambda of 0 there is nothing to scale up or down, so one trial lambda is
    // enough.
    if (s.RLAMBDA1 == 0)
        s.NUMLAM = 1.0;
    // Written as a negation so that a value that is not a number is replaced as well. The mended
    // value stays in the settings, not only in this text.
    if (!(s.RELPARMAX > 0))
        s.RELPARMAX = 5.0;
    if (!(s.FACPARMAX > 0))
        s.FACPARMAX = 5.0;
    if (s.EIGTHRESH == 0)
        s.EIGTHRESH = 1.0e-6;
    // At most one singular value per parameter; whatever the settings held is overwritten on each
    // write.
    s.MAXSING = parameters;
    std::string out = "pcf\n* control data\nrestart estimation\n";
    // The constant 0 is the number of prior information lines and matches the section
    // PriorInformation writes, which has none.
    out += std::to_string(parameters) + " " + std::to_string(observations) + " " + std::to_string(groups) + " 0 " +
           std::to_string(observationGroups) + "\n";
    // Counts the template files, par2par.tpl and one per cultivar file, then the single
    // instruction file. With 2 cultivar files the line starts "3 1", and ModelInputOutput has to
    // list exactly these pairs.
    out += std::to_string(1 + cultivarFiles) + " 1 single point\t1\t0\t0\n";
    out += PestNumber(s.RLAMBDA1) + " -3.0  0.3  0.03 " + PestNumber(s.NUMLAM) + " 0 lamforgive derforgive\n";
    out += PestNumber(s.RELPARMAX) + " " + PestNumber(s.FACPARMAX) + "   .001\n";
    out += "0.1 " + PestNumber(s.NOPTSWITCH) + "\n";
    // A replaced value goes into this text only; the settings keep their own. Without the phi
    // stop, the last number of the line below is left off.
    const bool phiStop = replaced.usePhiStopThreshold.value_or(s.UsePhiStopThreshold != 0);
    out += std::to_string(replaced.noptmax.value_or(s.NOPTMAX)) + " " + PestNumber(s.PHIREDSTP) + " " +
           PestNumber(s.NPHISTP) + " 3   .01   3 " + (phiStop ? PestNumber(s.PHISTOPTHRESH) : std::string()) + "\n";
    out += "1   1   1\n";
    return out;
}

// "* model input/output": the par2par pair, one pair per cultivar file, the instruction file
// with the comparison file as the scenario spells it.
// `pest` is the run folder's calibration folder as the suite names it ("./pest/").
std::string ModelInputOutput(const std::string& pest, std::size_t cultivarFiles, const std::string& comparisonFile)
{
    // Template pairs stand before the instruction pair, because PEST tells them apart by the
    // counts in the control data. One cultivar file gives par2par, then p2pcul1.tpl with
    // p2pcul1.in, then main.ins with the comparison file.
    std::string out = "* model input/output\n" + pest + "par2par.tpl     " + pest + "par2par.in\n";
    for (std::size_t k = 1; k <= cultivarFiles; ++k)
        out += pest + "p2pcul" + std::to_string(k) + ".tpl     " + pest + "p2pcul" + std::to_string(k) + ".in\n";
    // Named as the disk spells it, since a case-sensitive system would not open another spelling;
    // if no such file is found, the standard name is used.
    const std::string comparisonPath = nivor::FindPathNoCase(comparisonFile);
    const std::string comparisonName = comparisonPath.empty() ? kComp2ExpFile : nivor::PathName(comparisonPath);
    return out + pest + "main.ins    ./" + comparisonName + "\n";
}

// "* prior information" (none) and, in regularisation mode, "* regularisation".
std::string PriorInformation(const CPestSettings& s)
{
    std::string out = "* prior information\n";
    if (s.UseRegularisation)
        out += "* regularisation  \n" + PestNumber(s.PHIMLIM) + " " + PestNumber(s.PHIMACCEPT) +
               " 0.1 \n1.0 1.0e-10 1.0e10\n1.3 1.0e-2 1\n";
    return out;
}

} // namespace


// Replaces only the iteration limit; the phi stop follows the settings because its replacement is
// empty. The cultivar templates are written first, as their entries decide which crops get
// parameter lines and how many file pairs the control file lists.
PestResult CPestFileWriter::WriteControlFileForNoptmax(int32_t noptmax)
{
    return WriteControlFile(WriteCultivarTemplates(), {noptmax, std::nullopt});
}

namespace {

// The first parameter line holding a value or bound that is not a finite
// number ("inf", "nan"), or "": the suite would stop on it far from its cause.
std::string NonFiniteParameterLine(const std::string& lines)
{
    // Compares whole words in lower case after taking off one sign: "-INF" and "nan" are found,
    // while a parameter name that merely contains "inf" is not. The full line is returned so that
    // the message shows which parameter it concerns.
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            const std::string lower = nivor::ToLowerAscii(w);
            const std::string bare = lower.empty() || (lower[0] != '-' && lower[0] != '+') ? lower : lower.substr(1);
            if (bare == "inf" || bare == "infinity" || bare == "nan")
                return line;
        }
    }
    return {};
}

} // namespace

PestResult CPestFileWriter::WriteControlFile(std::vector<std::string> cultivarEntries, const ControlDataReplaced& replaced)
{
    CPestSettings& s = Settings();
    PestObservationLists lists;
    std::vector<FoundSection> found;
    std::vector<std::string> leftOut;
    // `found` is kept for the whole method: the observation lines and the instruction text both
    // come from it, so the two files rest on one reading of the comparison file.
    const PestResult observed = LoadObservations(found, &leftOut);
    if (!observed.ok)
        return observed;
    CollectObservations(found, lists);
    // Set before any parameter line, since the line writers and AdjustableTransform read this
    // member; a value left from an earlier call is overwritten here.
    m_strTransform = s.NoParameterTransform ? "none" : "log";

    // Parameter lines first: the groups declared and every count follow from them.
    CountedLines params;
    std::string tiedText;
    ParameterProblems problems;
    SoilHorizonParameters(*this, false, params, tiedText, problems);
    PesticideParameters(*this, params, problems);
    CultivarParameters(*this, cultivarEntries, params, problems);
    NutrientParameterLines(*this, params, problems);
    SoilHorizonParameters(*this, true, params, tiedText, problems);
    MacroporeParameterLines(*this, params, problems);
    // Needs the names from all the calls above; placed earlier, it would leave out the groups of
    // the later ones.
    const CountedLines groups = ParameterGroups(s, params);
    const CountedLines observations = ObservationData(*this, lists);
    const CountedLines observationGroups = ObservationGroups(observations);

    // Runs before the next section is put together, because it sets MAXSING and mends EIGTHRESH,
    // and that section prints both.
    std::string out = ControlData(s, replaced, params.count, observations.count, groups.count, observationGroups.count,
                                  cultivarEntries.size());
    out += "* singular value decomposition\n1\n" + PestNumber(s.MAXSING) + " " + PestNumber(s.EIGTHRESH) + "\n1\n";
    out += "* parameter groups\n" + groups.text;
    out += "* parameter data\n" + params.text + tiedText;
    out += "* observation groups\n" + observationGroups.text;
    out += "* observation data\n" + observations.text;
    out += "* model command line\n" + nivor::ModelCommand(PestName()) + "\n";
    out += ModelInputOutput("./" + PestName() + "/", cultivarEntries.size(), ScenarioPath(kComp2ExpFile));
    out += PriorInformation(s);

    // This check and the next come before the first write, so a refusal leaves the existing
    // main.ins and main.pst in place. A value that is not finite is refused even with
    // m_bGroupsOnly set, which skips the range refusal and the notice of horizons kept fixed.
    if (const std::string bad = NonFiniteParameterLine(params.text + tiedText); !bad.empty())
        return Fail("Error: a parameter's value or range is not a number:\n" + bad +
                    "\nGenerate its Min/Max values again. main.pst was not written.");
    // The suite would name the lower bound that stands in for one of 0 or less, which nobody
    // entered: the refusal names the range as it was entered.
    if (!problems.unsound.empty() && !m_bGroupsOnly) {
        std::string text = kUnsoundRangeHeading;
        for (const std::string& line : problems.unsound)
            text += "\n" + line;
        return Fail(text + "\nGenerate their Min/Max values, or enter ranges that hold them. main.pst was not written.");
    }

    // The instruction file first: a control file never names observations that it lacks.
    const nivor::FileResult ins = nivor::WriteFileAtomic(PestPath("main.ins"), InstructionText(found));
    if (!ins.ok)
        return Fail("Error: Couldn't write main.ins\n" + ins.error);
    // The model command's script before the control file that names it.
    if (const PestResult script = WriteModelScript(); !script.ok)
        return script;
    // Written last: if main.ins or the script fails, the method returns before it touches the
    // control file.
    const nivor::FileResult pst = nivor::WriteFileAtomic(PestPath("main.pst"), out);
    if (!pst.ok)
        return Fail("Error: Couldn't write main.pst\n" + pst.error);
    // Horizons the calibration keeps at their values although they are fitted: said with the write.
    if (!problems.keptFixed.empty() && !m_bGroupsOnly) {
        std::string text = kKeptFixedHeading;
        for (const std::string& line : problems.keptFixed)
            text += "\n" + line;
        nivor::Notify(text, nivor::NotifyIcon::Warning);
    }
    // Observations the user measured but the calibration will not fit: said with the write.
    if (!leftOut.empty()) {
        // Shown with m_bGroupsOnly set as well, unlike the notice above.
        std::string text = kLeftOutHeading;
        for (const std::string& line : leftOut)
            text += "\n" + line;
        nivor::Notify(text, nivor::NotifyIcon::Warning);
    }
    return {};
}

PestResult CPestFileWriter::WriteModelScript()
{
    // The argument file is named relative to the run folder, so a copy of the
    // scenario runs its own model, never the original's.
    const nivor::FileResult script =
        nivor::WriteModelScript(PestPath(nivor::kModelScriptName),
                                nivor::ProgramPath(m_strExecutableDir, "NIVOR2_PEST_RUN.BAT"),
                                "./" + PestName() + "/pestargs.txt");
    if (!script.ok)
        return Fail("Error: Couldn't write " + std::string(nivor::kModelScriptName) + "\n" + script.error);
    return {};
}

PestResult CPestFileWriter::WriteInstructionFile()
{
    std::vector<FoundSection> found;
    std::string error;
    // Only a refused file stops this method. A missing one passes without the warning that
    // LoadObservations gives, and main.ins is written all the same. Observations left out are not
    // reported here, as no list is passed for them.
    if (LoadComparisonFile(m_strScenarioDir, found, error) == ComparisonLoad::Refused)
        return Fail(error);
    const nivor::FileResult ins = nivor::WriteFileAtomic(PestPath("main.ins"), InstructionText(found));
    if (!ins.ok)
        return Fail("Error: Couldn't write main.ins\n" + ins.error);
    return {};
}
