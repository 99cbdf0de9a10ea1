/*
 * Turns what the calibration suite leaves in a scenario's folders into numbers, settings and
 * messages to show, and drives two longer jobs on top of that: the JACTEST loop over the log
 * parameters and the run that balances observation weights. The readers look files up without
 * regard to case and answer by return value, mostly with a message beside it, and show nothing
 * themselves. The two drivers start programs through CPestRunner and choose the next step from
 * each report's ok and cancelled. Records of a failed run are first read into memory and then
 * written under new names, so the folder they came from is not needed for the second step.
 */
#include "estimation/pestrunresults.h"

#include "estimation/calibrationrunfolder.h"
#include "estimation/pestrunner.h"
#include "estimation/suitelog.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestparameters.h"
#include "shared/runfolder.h"
#include "shared/pestsettings.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace nivor {

namespace {

// A missing file, a directory and a failed read all give false, so a caller cannot tell them apart
// and reports each as missing.
bool readLines(const std::string& path, std::vector<std::string>& lines)
{
    const std::string found = FindPathNoCase(path);
    return !found.empty() && !IsDirectory(found) && ReadTextLines(found, lines).ok;
}

// A zero-length file counts as absent here, which is stricter than the plain existence checks of
// PestInputProblem.
bool nonEmptyFile(const std::string& path)
{
    const std::string found = FindPathNoCase(path);
    return !found.empty() && !IsDirectory(found) && FileSize(found) > 0;
}

} // namespace

// The comparison is exact: a tiny or negative weight counts as set. A weight added to the settings
// must be added to one of the two lists too, or a scenario that uses only that weight is refused
// by PestInputProblem.
bool AllObservationWeightsZero(const CPestSettings& s)
{
    const double single[] = {s.WeightSoilWater, s.WeightLayerNO3N, s.WeightLayerNH4N, s.WeightLayerSoilTemp,
        s.WeightLayerSoilOM, s.WeightLayerWater, s.WeightSoilNO3N, s.WeightSoilNH4N, s.WeightTotalRunoff,
        s.WeightRunoffNitrogen, s.WeightTileWater, s.WeightTileNitrogen, s.WeightWaterTable, s.WeightPressureHead,
        s.WeightProfileSlowResidue, s.WeightLayerSlowResidue, s.WeightProfileFastResidue, s.WeightLayerFastResidue,
        s.WeightProfileFastHumus, s.WeightLayerFastHumus, s.WeightProfileIntermediateHumus,
        s.WeightLayerIntermediateHumus, s.WeightProfileSlowHumus, s.WeightLayerSlowHumus, s.WeightPlantHeight,
        s.WeightLAI, s.WeightAGBiomass, s.WeightYield, s.WeightET, s.WeightAGNitrogen, s.WeightGrainN,
        s.WeightAnthesis, s.WeightMaturity, s.WeightBGBiomass};
    for (double w : single)
        if (w != 0)
            return false;
    // Pointers to arrays of three keep the length in the type, so the inner loop covers exactly
    // the three values of each field, and a field of another length would not compile.
    const double (*perPesticide[])[3] = {&s.WeightLayerTotalPesticide, &s.WeightProfileTotalPesticide,
        &s.WeightLayerSolutionPesticide, &s.WeightProfileSolutionPesticide, &s.WeightLayerAbsorbedPesticide,
        &s.WeightProfileAbsorbedPesticide, &s.WeightRunoffPesticide, &s.WeightTilePesticide};
    for (const double (*group)[3] : perPesticide)
        for (double w : *group)
            if (w != 0)
                return false;
    return true;
}

// The first problem found is the one reported, files before weights; an empty string means PEST
// may run. Only the existence of the two files is tested, not their content.
std::string PestInputProblem(const std::string& scenarioDir, const CPestSettings& settings)
{
    if (FindPathNoCase(JoinPath(scenarioDir, "expdata.dat")).empty())
        return "Unable to find expdata.dat\nCannot run PEST without experimental data.";
    if (FindPathNoCase(JoinPath(scenarioDir, "Comp2Exp.out")).empty())
        return "Unable to find Comp2Exp.out.\nPlease Run NIVOR at least once before\nattempting to use PEST.";
    if (AllObservationWeightsZero(settings))
        return "You must have at least one non-zero weight to run pest!\nPlease check PEST weights.";
    return {};
}

// Follows PestInputProblem's convention of an empty string for no problem; `tool` serves only to
// name the program in the message.
std::string ModelInputProblem(const std::string& scenarioDir, const std::string& tool)
{
    if (FindPathNoCase(JoinPath(scenarioDir, "nivor.dat")).empty())
        return "Unable to find nivor.dat.\nPlease Run NIVOR at least once before\nattempting to use " + tool + ".";
    return {};
}

// Both files must hold something: a control file without its instruction file, or either one at
// zero length, counts as not written.
bool PestInputSetWritten(const std::string& scenarioDir)
{
    return nonEmptyFile(PestFile(scenarioDir, "main.pst")) && nonEmptyFile(PestFile(scenarioDir, "main.ins"));
}

// Use `phi` only after true. The phi line is accepted only at or after the results heading, so one
// printed earlier in the record is not mistaken for the result.
bool ReadRunRecordPhi(const std::string& recPath, double& phi, std::string& message)
{
    const std::string name = PathName(recPath);
    std::vector<std::string> lines;
    if (!readLines(recPath, lines)) {
        message = "Error: " + name + " is missing";
        return false;
    }
    // Both searches share k, so the second starts where the first stopped. Without the heading k
    // is already at the end, the second loop does nothing, and the record is reported as
    // incomplete, just as when only the phi line is missing.
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("OPTIMISATION RESULTS") == std::string::npos)
        ++k;
    while (k < lines.size() && lines[k].find("Sum of squared weighted residuals (ie phi)") == std::string::npos)
        ++k;
    const std::string incomplete = std::string(kPestNotComplete) + "\nCheck " + name + " for details";
    if (k >= lines.size()) {
        message = incomplete;
        return false;
    }
    // The value is what stands between the first '=' and a second one, or the end of the line:
    // "(ie phi) = 12.5 = x" leaves " 12.5 ". A line without '=' leaves an empty piece.
    const std::size_t eq = lines[k].find('=');
    std::string piece = eq == std::string::npos ? "" : lines[k].substr(eq + 1);
    const std::size_t next = piece.find('=');
    if (next != std::string::npos)
        piece.resize(next);
    if (ParseDouble(piece, phi) != NumberStatus::Ok) {
        message = incomplete;
        return false;
    }
    return true;
}

// The settings change only after a successful read; on false they keep their earlier phi and
// threshold.
bool ReadRunRecord(const std::string& scenarioDir, CPestSettings& settings, std::string& message)
{
    double phi = 0;
    if (!ReadRunRecordPhi(PestFile(scenarioDir, "main.rec"), phi, message))
        return false;
    settings.CalibrationPhi = phi;
    // The threshold lies 5 percent above the phi just reached: a phi of 200 gives 210.
    settings.PHISTOPTHRESH = phi * 1.05;
    return true;
}

// The order of the extensions matters: the reason comes from the "rec" file when that yields one,
// and from "rmr" only otherwise. A record that is missing or unreadable is passed over without an
// error.
FailedRunRecordsRead ReadFailedRunRecords(const std::string& runFolder, const std::string& control)
{
    FailedRunRecordsRead r;
    for (const char* ext : {"rec", "rmr"}) {
        const std::string record = FindPathNoCase(PestFile(runFolder, control + "." + ext));
        std::string bytes;
        if (record.empty() || IsDirectory(record) || !ReadFileBytes(record, bytes).ok)
            continue;
        // The bytes are stored with their extension, which KeepFailedRunRecords uses to find them
        // again; the text lines are read separately, for the reason only.
        r.files.push_back({ext, std::move(bytes)});
        std::vector<std::string> lines;
        if (r.reason.empty() && readLines(record, lines))
            r.reason = LogReason(lines, 2);
    }
    return r;
}

// Handles both names whatever was read, so a record kept from an earlier failure cannot pass for
// this run's. With `keptAs` "main" and only "rec" read, "pest-failed-main.rec" is written and an
// old "pest-failed-main.rmr" is removed. An error with one does not stop the other; the errors are
// joined line by line.
FailedRunRecords KeepFailedRunRecords(const std::string& scenarioDir, const FailedRunRecordsRead& read,
                                      const std::string& keptAs)
{
    FailedRunRecords r;
    r.reason = read.reason;
    for (const char* ext : {"rec", "rmr"}) {
        const std::string kept = JoinPath(scenarioDir, "pest-failed-" + keptAs + "." + ext);
        const auto file = std::find_if(read.files.begin(), read.files.end(), [&](const auto& f) { return f.first == ext; });
        const FileResult done = file == read.files.end() ? RemoveIfPresent(kept) : WriteFileAtomic(kept, file->second);
        if (!done.ok)
            r.error += (r.error.empty() ? "" : "\n") + done.error;
        else if (file != read.files.end())
            r.kept.push_back(kept);
    }
    return r;
}

// For records that still lie in the calibration folder of the scenario itself: reads and keeps
// them in one go.
FailedRunRecords KeepFailedRunRecords(const std::string& scenarioDir, const std::string& control,
                                      const std::string& keptAs)
{
    return KeepFailedRunRecords(scenarioDir, ReadFailedRunRecords(scenarioDir, control), keptAs);
}

// Drops the line that sends the user to a record, as ReadRunRecordPhi writes it: "Error: PEST did
// not run to completion.\nCheck main.rec for details" becomes its first line alone. Only the first
// line that begins with "Check " after a line break is considered, and the message comes back
// unchanged unless that line also ends in " for details".
std::string WithoutRecordPointer(const std::string& message)
{
    const std::size_t at = message.find("\nCheck ");
    if (at == std::string::npos)
        return message;
    // The search starts one past `at` because the match itself begins with a line break. The break
    // that ends the line stays with the rest, so "A\nCheck x for details\nB" becomes "A\nB".
    const std::size_t end = message.find('\n', at + 1);
    const std::string line = message.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::string tail = " for details";
    if (line.size() < tail.size() || line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return message;
    return message.substr(0, at) + (end == std::string::npos ? "" : message.substr(end));
}

// Gives text to append to a message, so it begins with a line break. `said` is what the user is
// told already: when it contains the reason's last line, the reason is not repeated. `afterNames`
// follows the last file name directly, so it must bring its own blank or punctuation.
std::string FailedRunRecordsText(const FailedRunRecords& records, const std::string& afterNames,
                                 const std::string& said)
{
    // The record's last line is its error; the lines before it only lead up.
    const std::size_t lastLine = records.reason.find_last_of('\n');
    const std::string error = lastLine == std::string::npos ? records.reason : records.reason.substr(lastLine + 1);
    std::string text;
    if (!records.reason.empty() && said.find(error) == std::string::npos)
        text += "\nIts run record ends:\n" + records.reason;
    if (!records.kept.empty()) {
        text += "\n\nWhat PEST wrote about this run is kept as " + records.kept[0];
        for (std::size_t k = 1; k < records.kept.size(); ++k)
            text += " and " + records.kept[k];
        text += afterNames;
    } else {
        text += "\n\nPEST wrote no run record.";
    }
    if (!records.error.empty())
        text += "\nWhat PEST wrote could not be kept:\n" + records.error;
    return text;
}

namespace {

// The report's part that `take` collects from the first line holding
// `marker` (index of that line given), with the notice for a long text.
PestchekText pestchekPart(const std::string& reportPath, const char* marker, const std::string& tooLong,
                          const std::function<void(const std::vector<std::string>&, std::size_t, std::string&)>& take)
{
    PestchekText t;
    std::vector<std::string> lines;
    if (!readLines(reportPath, lines)) {
        t.text = "ERROR: Pestchek did not run to completion!";
        return t;
    }
    // When the marker is absent k equals the number of lines, and `take` is still called; it must
    // check k before reading a line.
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find(marker) == std::string::npos)
        ++k;
    take(lines, k, t.text);
    // A text of 255 characters is still shown; from 256 on the notice replaces it, and the flag
    // lets the caller tell the notice from real findings.
    if (t.text.size() >= 256) {
        t.text = tooLong;
        t.tooLong = true;
    }
    return t;
}

} // namespace

// Collection starts with the marker line itself and stops before the warnings heading. The lines
// are joined without a separator, so the text is not empty once the heading is present, even with
// nothing listed below it.
PestchekText PestchekErrors(const std::string& reportPath)
{
    return pestchekPart(reportPath, "Errors ----->",
                        "To many errors detected to display.\nPlease check " + reportPath + " for details",
                        [](const std::vector<std::string>& lines, std::size_t k, std::string& text) {
        for (; k < lines.size() && lines[k].find("Warnings ----->") == std::string::npos; ++k)
            text += lines[k];
    });
}

PestchekText PestchekWarnings(const std::string& reportPath)
{
    return pestchekPart(reportPath, "Warnings ----->",
                        "To many warnings detected to display. \nPlease check " + reportPath + " for details.",
                        [](const std::vector<std::string>& lines, std::size_t k, std::string& text) {
        // The warnings end with the first line whose fourth character is a blank.
        for (++k; k < lines.size(); ++k) {
            // The line is added before it is tested, so the closing line belongs to the text.
            // Lines of three characters or fewer cannot close the list. Without the marker k
            // starts beyond the end and nothing is collected.
            text += lines[k];
            if (lines[k].size() > 3 && lines[k][3] == ' ')
                break;
        }
    });
}

// The checks come first and change nothing; then the runner is moved to a run folder, each log
// parameter is tested there, the runner is moved back, and the folder is published or discarded.
// `message` can hold something to tell the user even when the result is true.
bool RunJactestOverLogParameters(CPestRunner& runner, const std::string& scenarioDir, std::string& message)
{
    const std::string controlPath = PestFile(scenarioDir, "main.pst");
    std::string controlText;
    if (IsDirectory(controlPath) || !ReadFileBytes(controlPath, controlText).ok) {
        message = "You must have a main.pst file to use jactest!.";
        return false;
    }
    // Each log parameter's name goes to jactest: one outside the suite's
    // rule is refused before anything is copied or started.
    std::vector<PestParameter> parameters;
    if (!ParsePestParameters(controlText, PathName(controlPath), parameters, message))
        return false;
    // The test's model runs start from the inputs and outputs of the
    // scenario's last run, as every calibration run does.
    if (runner.IsScenarioCurrent() != 1) {
        message = NotCurrentMessage("running JACTEST");
        return false;
    }
    // The test's programs and its model runs work in a folder of their own:
    // the scenario's inputs and outputs, the project's analysis file and
    // the calibration's "par2par.in" (which the model runs fill with trial
    // values) never change, so its results stay current. Only the test's
    // results, "pest/data.jac", reach the calibration folder, by the
    // publish, once every parameter was tested.
    RunFolder folder;
    if (const FileResult made = MakeCalibrationRunFolder(folder, scenarioDir, runner.ProjectDir(), ModelRuns::Scratch);
        !made.ok) {
        message = "JACTEST was not run: the folder its runs work in could not be made.\n" + made.error;
        return false;
    }
    const std::string work = folder.Path();
    // From here until the scenario is put back, the runner's relative names lead into the run
    // folder. No return may come in between, or the runner would stay on a folder that is gone;
    // failures are therefore collected in `failed` and end the loop with a break.
    const std::string runnersScenario = runner.ScenarioDir();
    runner.SetScenario(work, runner.ScenarioName());
    std::string failed; // the first program that did not finish its part
    // The model runs of jactest go through the model batch, which reads
    // its folders from the argument file.
    if (const FileResult args = runner.WritePestArgsFile(-1, work, work); !args.ok)
        failed = "The model's argument file could not be written; JACTEST was not run:\n" + args.error;
    std::string jac = "Parameter    Observation_name       Relative_difference_discrepancy\n";
    const std::string testJac = PestFile(work, "test.jac");
    const std::string postJac = PestFile(work, "post.jac");
    for (const PestParameter& parameter : parameters) {
        // Also ends the loop before its first test when the argument file could not be written.
        if (!failed.empty())
            break;
        // With no log parameter at all, the result is the heading line alone, and it is published
        // like any other.
        if (!parameter.IsLog())
            continue;
        const std::string& name = parameter.name;
        jac += name + "\n";
        // Outputs of an earlier parameter must not pass for this one's.
        FileResult stale = RemoveIfPresent(testJac);
        // The second file is tried only when the first is gone, so the error reported belongs to
        // the removal that failed.
        if (stale.ok)
            stale = RemoveIfPresent(postJac);
        if (!stale.ok) {
            failed = "The outputs of the last test could not be removed, so " + name + " was not tested:\n" + stale.error;
            break;
        }
        const PestRunReport test = runner.RunJactest(name);
        // When JACTEST did not finish, its report stands in for POSTJACTEST's, which is not
        // started. So post.message fits either failure, and test.ok tells below which program to
        // name.
        const PestRunReport post = test.ok ? runner.RunPostJactest() : test;
        std::vector<std::string> lines;
        if (test.cancelled || post.cancelled) {
            // The user's Cancel is no failure of the program.
            failed = std::string(test.ok ? "POSTJACTEST" : "JACTEST") + " was cancelled while testing " + name + ".";
            break;
        }
        // A POSTJACTEST that ends well but leaves no readable "post.jac" fails as well; the report
        // carries no message then, so one is made here.
        if (!test.ok || !post.ok || !readLines(postJac, lines)) {
            const std::string why =
                !test.ok || !post.ok ? post.message : PestRelative(scenarioDir, "post.jac") + " was not written.";
            failed = std::string(test.ok ? "POSTJACTEST" : "JACTEST") + " failed for " + name + ":\n" + why;
            break;
        }
        // The first line of "post.jac" is left out; the others go, indented by 18 blanks, below
        // the line with the parameter's name.
        for (std::size_t j = 1; j < lines.size(); ++j)
            if (!lines[j].empty())
                jac += std::string(18, ' ') + lines[j] + "\n";
    }
    runner.SetScenario(runnersScenario, runner.ScenarioName());
    // The test's working files (test.jac, post.jac, the argument file) go
    // with its folder; a failed test leaves the results of the last complete
    // one as they were.
    if (failed.empty())
        if (const FileResult w = WriteFileAtomic(PestFile(work, "data.jac"), jac); !w.ok)
            failed = "The results of the test could not be saved:\n" + w.error;
    std::vector<std::string> told;
    FileResult ended{true, {}};
    bool allPublished = false;
    if (failed.empty()) {
        KeepSuiteScratchFromPublish(folder, scenarioDir);
        KeepModelRunsFromPublish(folder, scenarioDir);
        // Only the file names matter, since PathName drops the folders: testJac points into the
        // run folder, while PestArgsPath, asked after the put-back, points into the scenario.
        for (const std::string& working : {testJac, postJac, runner.PestArgsPath(-1)})
            folder.KeepFromPublish(PestFolder(scenarioDir), PathName(working));
        const PublishResult published = folder.Publish();
        ended = {published.ok, published.error};
        allPublished = published.AllPublished();
    } else {
        told.push_back(failed);
        ended = folder.Discard();
    }
    if (!ended.ok)
        told.push_back(ended.error);
    if (!folder.Told().empty())
        told.push_back(folder.Told());
    message.clear();
    for (const std::string& text : told)
        message += (message.empty() ? "" : "\n\n") + text;
    // Results put beside the user's, or of inputs changed meanwhile, are not the test's.
    return failed.empty() && ended.ok && allPublished;
}

// The limit counts all lines of the file. One parameter with 15 results takes 1 heading, 1 name
// and 15 result lines, 17 in all, and is shown; one line more gives the notice instead.
std::string JactestResultsText(const std::string& scenarioDir)
{
    std::vector<std::string> lines;
    if (!readLines(PestFile(scenarioDir, "data.jac"), lines))
        return "Unable to find JACTEST outputs";
    if (lines.size() > 17)
        return "To many results detected to display. \nPlease check " + PestFile(scenarioDir, "data.jac") + " for details.";
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

// An existing backup is never written over, so a second call after a calibration has changed the
// inputs keeps the first copies. A missing "nivor.dat" is no error. The first copy that fails ends
// the work, and those made before it stay.
FileResult BackupModelInputs(const std::string& scenarioDir)
{
    std::vector<std::pair<std::string, std::string>> copies;
    if (const std::string n = FindPathNoCase(JoinPath(scenarioDir, "nivor.dat")); !n.empty())
        copies.emplace_back(n, JoinPath(scenarioDir, "nivor.pestbackup"));
    // The backup's name is cut at the first dot: "corn.cul" goes to "corn.pestbackup".
    for (const std::string& cul : FindFilesToList(scenarioDir, "*.cul", FindKind::Files))
        copies.emplace_back(JoinPath(scenarioDir, cul), JoinPath(scenarioDir, cul.substr(0, cul.find('.')) + ".pestbackup"));
    for (const auto& [from, to] : copies)
        if (FindPathNoCase(to).empty())
            if (FileResult r = CopyOneFile(from, to, false); !r.ok)
                return r;
    return {true, {}};
}

// Writes through the pointers that `weightField` gives for each group name. True means only that
// the file was read, not that some weight changed; on false no field was touched.
bool RewriteWeights(const std::string& scenarioDir, const WeightFieldOf& weightField, std::string& message)
{
    std::vector<std::string> lines;
    const std::string newWeights = PestFile(scenarioDir, "newweights.pst");
    if (!readLines(newWeights, lines)) {
        message = "The weights were not balanced: PWTADJ1 wrote no " + newWeights + ".\nPEST runs with the weights as they are.";
        return false;
    }
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("* observation data") == std::string::npos)
        ++k;
    // A group's weight is the first non-zero one PWTADJ1 gave it: a missing
    // observation (-99) has weight 0, and taking that would drop the group.
    std::set<std::string> taken;
    // Starts on the line after the heading. Without the heading k is already past the end, so no
    // weight is changed and the result is still true.
    for (++k; k < lines.size() && lines[k].find("* model command line") == std::string::npos; ++k) {
        if (lines[k].find("regul_") != std::string::npos)
            continue;
        char name[260] = {}, value[260] = {}, weight[260] = {}, group[260] = {};
        // The order of these tests matters: `group` is filled by the scan before it is looked up.
        // The buffers hold 259 characters and the terminator, matching the %259s limits, and
        // longer lines are passed over whole.
        if (lines[k].size() >= 260 ||
            std::sscanf(lines[k].c_str(), "%259s %259s %259s %259s", name, value, weight, group) != 4 ||
            taken.count(group))
            continue;
        double w = 0;
        // For the group "yield", the lines "o1 -99 0 yield", "o2 6.1 1.5 yield" and "o3 6.4 2
        // yield" give 1.5: the first is skipped here, the second is taken, and the third finds its
        // group already done.
        if (ParseDouble(weight, w) != NumberStatus::Ok || w == 0)
            continue;
        // The group is marked even when `weightField` is empty or has no field for it; a null
        // pointer just means that this weight is not stored.
        taken.insert(group);
        if (double* field = weightField ? weightField(group) : nullptr)
            *field = w;
    }
    return true;
}

// With NOPTMAX 0 PEST runs the model once without optimising, which gives PWTADJ1 the residuals it
// balances by. The new weights reach the second writeFiles only if `weightField` points at the
// fields that `writeFiles` reads. The calibration itself is not started here; on success its files
// are ready for it.
WeightAdjustmentReport RunWithWeightAdjustment(CPestRunner& runner, int32_t noptmax, const std::string& scenarioDir,
                                               const std::function<void(int32_t noptmax)>& writeFiles,
                                               const WeightFieldOf& weightField)
{
    writeFiles(0);
    PestRunReport run = runner.RunPest(1, "main", false, scenarioDir, -1, true);
    // Taken before `run` is replaced by PWTADJ1's report, so it marks a failure of PEST itself,
    // neither a cancel nor a failed PWTADJ1.
    const bool pestFailed = !run.ok && !run.cancelled;
    if (run.ok)
        run = runner.RunPwtadj1();
    std::string message;
    if (run.ok) {
        // The result is not tested, because weights that could not be balanced do not stop the
        // calibration: the old ones stay, and `message` says so in a report that is still ok.
        RewriteWeights(scenarioDir, weightField, message);
        if (const FileResult gone = RemoveIfPresent(PestFile(scenarioDir, "newweights.pst")); !gone.ok)
            message += "\nThe balanced weights' file could not be removed:\n" + gone.error;
    }
    // The calibration's files are written again only for a calibration that
    // goes on: after a cancel or a failure the put-back gives the folder back
    // as it was, and writing here would only ask for outputs the run never
    // made.
    if (run.ok)
        writeFiles(noptmax);
    WeightAdjustmentReport report;
    // Fills the base part of the report. After success its message is what balancing had to say,
    // empty if nothing; otherwise the report of the program that failed or was cancelled passes
    // through unchanged.
    static_cast<PestRunReport&>(report) = run.ok ? PestRunReport{true, message} : run;
    report.pestFailed = pestFailed;
    return report;
}

} // namespace nivor
