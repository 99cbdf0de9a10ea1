/*
 * Runs the calibration write step on four fuzzed files in a fresh folder and then reads its output
 * back. The settings are fixed apart from the horizon count, so that the files, not the settings,
 * decide the outcome. Messages are collected through a temporary notification sink and each must
 * have a known form. If the control file was reported written, its observations are compared with
 * those of the instruction file and with its own count.
 */
#include "estimation/fuzz/estimationfuzzharness.h"

#include "estimation/comparisonfile.h"
#include "estimation/pestfilewriter.h"
#include "shared/words.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/notify.h"
#include "shared/pestsettings.h"
#include "shared/recordutil.h"
#include "shared/scenariorecords.h"

#include <memory>
#include <set>
#include <sstream>

namespace estimation {

namespace {

// Fills a two-pesticide, two-crop set-up with the fits switched on, so that the writers have
// parameters to write for each group.
void SetUpSettings(ScenarioRecords& records, int horizons)
{
    CMasterp& site = records.masterp;
    site = CMasterp{};
    site.nhor = horizons;
    site.npest = 2;
    // All ten horizons are filled whatever nhor is, so each count from 1 to 10 finds values: 1.4
    // and 1.5 both lie within the 0.01 to 100 set below.
    for (int h = 0; h < 10; ++h) {
        site.soilpp[h][2] = 1.4f;
        site.soilhp[h][3] = 1.5f;
    }
    // Names are any text: one that begins with "=" must not move the horizons' lines.
    SetRecordText(site.horizonName[0], horizons % 2 ? "=Clay=loam" : "Loam");
    records.pest = CPestSettings{};
    CPestSettings& s = records.pest;
    // Ranges that hold the values, so that the control file is written.
    for (int h = 0; h < 10; ++h) {
        s.BulkDensityLower[h] = s.KsatLower[h] = s.BubblingPressureLower[h] = s.PoreSizeIndexLower[h] = 0.01;
        s.BulkDensityUpper[h] = s.KsatUpper[h] = s.BubblingPressureUpper[h] = s.PoreSizeIndexUpper[h] = 100;
    }
    s.chcUpper = s.lhgUpper = s.eliUpper = s.exprUpper = s.macdenUpper = s.macradUpper = 1e6;
    s.sToiUpper = s.nitriUpper = s.efden1Upper = s.srpUpper = 1e6;
    // The two crops fit different coefficients: crop 0 has P1 and crop 1 has G2. Each upper limit
    // here belongs to the fit flag of the same index at the end, so change them together.
    s.P1Upper[0] = s.G2Upper[1] = 1e6;
    s.FitBulkDensity = s.FitKsat = s.FitBubblingPressure = s.FitPoreSizeIndex = s.Fit_chc = s.Fit_lhg = 1;
    s.Fit_eli = s.Fit_expr = s.Fit_macden = s.Fit_macrad = 1;
    s.CalibrateNutrients = s.Fit_sToi = s.Fit_nitri = s.Fit_efden1 = s.Fit_srp = 1;
    s.CalibratePesticide[0] = s.CalibratePesticide[1] = 1;
    s.NumCalibratedCrops = 2;
    s.CalibrateCrop[0] = s.CalibrateCrop[1] = 1;
    s.CropListIndex[0] = 0;
    s.CropListIndex[1] = 1;
    s.P1Fit[0] = s.G2Fit[1] = 1;
}

// Observation names of the control file, or of the instruction file.
std::set<std::string> ControlObservations(const std::vector<std::string>& pst)
{
    // A set holds a repeated name once, so a control file that lists an observation twice fails
    // the later comparison with NOBS.
    std::set<std::string> names;
    bool inside = false;
    for (const std::string& line : pst) {
        // Any line starting with a star ends the section before it, and only the exact heading
        // opens this one.
        if (!line.empty() && line[0] == '*') {
            inside = line == "* observation data";
            continue;
        }
        if (inside)
            names.insert(SplitWords(line).at(0));
    }
    return names;
}

// Collects the names between pairs of exclamation marks: "!a! !b!" gives a and b. The search
// resumes after the closing mark, so that it is not taken as the opening of the next name.
std::set<std::string> InstructedObservations(const std::string& ins)
{
    std::set<std::string> names;
    for (const std::string& line : nivor::SplitLines(ins)) {
        std::size_t at = 0;
        while ((at = line.find('!', at)) != std::string::npos) {
            const std::size_t end = line.find('!', at + 1);
            // A mark without a partner ends the line's search and adds no name.
            if (end == std::string::npos)
                break;
            names.insert(line.substr(at + 1, end - at - 1));
            at = end + 1;
        }
    }
    return names;
}

// Sorts a message by how it begins. Left-out warnings and messages that start with a file's name
// have their form checked in full; the fixed phrases are accepted by their beginning alone,
// whatever follows.
std::string CheckRefusal(const std::string& text)
{
    // What both files left out: one "COMP2EXP.OUT:line: what" a line under the heading.
    if (text.rfind(kLeftOutHeading, 0) == 0) {
        const auto lines = nivor::SplitLines(text);
        if (lines.size() < 2)
            return "a left-out warning that names nothing: " + text;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (std::string problem = nivor::fuzz::CheckFileLineMessage(lines[i], "COMP2EXP.OUT"); !problem.empty())
                return problem;
        return {};
    }
    for (const char* file : {"COMP2EXP.OUT", "QVCropSel.qvq", "mzcer040.cul", "nivor.dat"}) {
        const std::string label = file;
        // The colon belongs to the test: a text that has the file name but no colon after it falls
        // through to the fixed phrases.
        if (text.rfind(label + ":", 0) == 0)
            return nivor::fuzz::CheckFileLineMessage(text, label);
    }
    static const char* const known[] = {"Error: Couldn't open file", "You must have a comp2exp.out file",
                                        "Error: nivor.dat ", "Error: Unable to find nivor.dat",
                                        kUnsoundRangeHeading, kKeptFixedHeading};
    for (const char* prefix : known)
        if (text.rfind(prefix, 0) == 0)
            return {};
    return "an unexpected message: " + text;
}

} // namespace

std::string CheckEstimationInput(const uint8_t* data, std::size_t size)
{
    const auto parts = nivor::fuzz::SplitInput(data, size, 4);
    const std::string& folder = nivor::fuzz::FreshFolder();
    // The files must be in place before the writer runs, as must the pest folder, from which the
    // output is read back below.
    nivor::WriteFileAtomic(folder + "/COMP2EXP.OUT", parts[0]);
    nivor::WriteFileAtomic(folder + "/nivor.dat", parts[1]);
    nivor::WriteFileAtomic(folder + "/mzcer040.cul", parts[2]);
    nivor::WriteFileAtomic(folder + "/QVCropSel.qvq", parts[3]);
    nivor::MakeDirectory(folder + "/pest");
    const auto records = std::make_unique<ScenarioRecords>();
    // The horizon count comes from the input's length, 1 to 10: a size of 23 gives 4 horizons and
    // the name "Loam", a size of 20 gives 1 and the name that begins with "=".
    SetUpSettings(*records, size % 10 + 1);

    std::vector<std::string> messages;
    // The sink holds a reference to messages, so it has to be replaced by the previous one before
    // this function returns.
    const nivor::NotifySink previous =
        nivor::SetNotifySink([&messages](const nivor::Notification& n) { messages.push_back(n.text); });
    CPestFileWriter writer(records->pest, records->masterp);
    writer.m_strScenarioDir = folder;
    writer.WritePar2ParFiles();
    PestResult templates;
    // The entries returned here go into the control file, so the templates have to be written
    // first.
    const auto entries = writer.WriteCultivarTemplates(&templates);
    const PestResult control = writer.WriteControlFile(entries);
    writer.WriteModelInputTemplate();
    std::vector<double> values;
    // The values are not looked at; the call is there to run the reader on the same bytes.
    ReadObservedValues(values, "PLANT HEIGHT", 5, ComparisonLines(nivor::TextLines(parts[0])));
    nivor::SetNotifySink(previous);

    for (const std::string& text : messages) {
        const std::string problem = CheckRefusal(text);
        if (!problem.empty())
            return problem;
    }
    // Giving up is a valid outcome once the messages have passed; the files are compared only
    // after a reported success.
    if (!control.ok)
        return {};
    std::string pstText, insText;
    if (!nivor::ReadFileBytes(folder + "/pest/main.pst", pstText).ok ||
        !nivor::ReadFileBytes(folder + "/pest/main.ins", insText).ok)
        return "the control file was reported written but is missing";
    const auto pst = nivor::SplitLines(pstText);
    const auto observations = ControlObservations(pst);
    if (observations != InstructedObservations(insText))
        return "the instruction file and the control file name different observations";
    // The fourth line holds five counts, the second of them NOBS: with 12 distinct observations it
    // has to read "12".
    const auto counts = SplitWords(pst.at(3));
    if (counts.size() != 5 || counts[1] != std::to_string(observations.size()))
        return "NOBS differs from the observation lines: " + pst.at(3);
    // PEST allows at most 20 characters in an observation name.
    for (const std::string& name : observations)
        if (name.size() > 20)
            return "an observation name longer than 20 characters: " + name;
    return {};
}

} // namespace estimation
