#include "estimation/projectpestrunfolder.h"

#include "estimation/calibrationrunfolder.h"
#include "estimation/pestrunresults.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/stepjournal.h"

namespace nivor {

namespace {

constexpr const char* kRecordName = "main.rec";
constexpr const char* kPestchekReport = "pestcheck.txt";

// `name` as the run wrote it into its copy of the calibration folder
// (spelt as on disk); "" when the run did not write it this time.
bool wroteInPest(const RunFolder& run, const std::string& folder, const std::string& name)
{
    const std::string found = FindPathNoCase(PestFile(run.PathOf(folder), name));
    return !found.empty() && run.Wrote(PestFolder(folder), PathName(found));
}

// Whether the first line of a run-file list names a file of `copy` (as the
// write step made it, compared without regard to case): a list that names
// another folder (the project moved since) would have the engine of the
// run read and write there.
bool namesCopy(const std::string& text, const std::string& copy)
{
    std::string first = text.substr(0, text.find('\n'));
    while (!first.empty() && (first.back() == '\r' || first.back() == ' ' || first.back() == '\t'))
        first.pop_back();
    const std::string prefix = WithoutTrailingSlash(copy) + "/";
    first = NativePath(first);
    return first.size() > prefix.size() && EqualsNoCase(first.substr(0, prefix.size()), prefix);
}

} // namespace

FileResult MakeProjectPestRunFolder(RunFolder& run, const std::string& projectPestFolder,
                                    const std::vector<std::string>& copies)
{
    const std::string folder = WithoutTrailingSlash(NativePath(projectPestFolder));
    std::vector<RunTarget> more{{PestFolder(folder), PestFolderName(folder)}};
    for (const std::string& copy : copies) {
        // A name read from the joined control file: only a plain one is a copy.
        if (!IsPlainName(copy))
            return {false, JoinPath(folder, copy) + ": is no scenario copy of the folder; the run was not started"};
        more.push_back({JoinPath(folder, copy), copy});
    }
    if (FileResult made = run.Make(folder, {}, more); !made.ok)
        return made;
    const auto undo = [&run](FileResult r) {
        if (const FileResult gone = run.Discard(); !gone.ok)
            r.error += "\n" + gone.error;
        return r;
    };
    // The copies' files that name the copies in P by full path name the
    // run's copies instead; the run's versions of them are its scratch.
    for (const std::string& name : copies) {
        const std::string copy = JoinPath(folder, name);
        const std::string inRun = run.PathOf(copy);
        std::string text;
        if (const std::string list = FindPathNoCase(JoinPath(inRun, "ipnames.dat")); !list.empty()) {
            if (FileResult r = ReadFileBytes(list, text); !r.ok)
                return undo(r);
            if (!namesCopy(text, copy))
                return undo({false, JoinPath(copy, PathName(list)) + ": its first line does not name a file of " +
                                        copy + " (the project was moved or copied since the PEST files were "
                                        "written); write the PEST files again (step 1)"});
            // The copies and the calibration folder are the run's; the
            // engine works in each copy.
            std::vector<std::string> places = copies;
            places.push_back(PestFolderName(folder));
            const RunFileListResult repointed = IpnamesInRunFolder(text, folder, run.Path(), "", places, copy);
            if (!repointed.ok)
                return undo({false, JoinPath(copy, PathName(list)) + ": " + repointed.error});
            if (FileResult r = WriteFileAtomic(list, repointed.text, FileSync::NoSync); !r.ok)
                return undo(r);
            run.KeepFromPublish(copy, PathName(list));
        }
        for (const std::string& qvx : FindFilesToList(inRun, "*.qvx", FindKind::Files)) {
            if (FileResult r = ReadFileBytes(JoinPath(inRun, qvx), text); !r.ok)
                return undo(r);
            if (FileResult r = WriteFileAtomic(JoinPath(inRun, qvx), RetargetQvxFile(text, copy, inRun), FileSync::NoSync);
                !r.ok)
                return undo(r);
            run.KeepFromPublish(copy, qvx);
        }
    }
    return {true, {}};
}

ProjectPestRun RunProjectPest(const CProjectPestWriter& writer, CPestRunner& runner, bool balanceWeights, bool show)
{
    ProjectPestRun out;
    const std::string folder = writer.Folder();
    const std::string asItWas = "\n" + folder + " is as it was before the run.";
    // A run a stopped workbench left is finished (its publish) or removed
    // first: its files and this run's must not meet in the folder.
    if (const FileResult left = FinishLeftRunFolders(folder, out.notes); !left.ok) {
        out.report = {false, "PEST was not run:\n" + left.error};
        return out;
    }
    const std::vector<std::string> copies = writer.RunCopies();
    if (copies.empty()) {
        out.report = {false, "No scenarios to run: write the PEST files first."};
        return out;
    }
    RunFolder run;
    if (const FileResult made = MakeProjectPestRunFolder(run, folder, copies); !made.ok) {
        out.report = {false, "PEST was not run: the folder it works in could not be made.\n" + made.error};
        return out;
    }
    const std::string work = run.Path();
    const auto discarded = [&](PestRunReport r) {
        r.message += asItWas;
        if (const FileResult gone = run.Discard(); !gone.ok)
            r.message += "\n\n" + gone.error;
        out.report = r;
        return out;
    };
    std::string message;
    if (!writer.WritePestArgs(message, work))
        return discarded({false, "PEST was not run: the model's argument file could not be written:\n" + message});
    if (balanceWeights)
        if (const PestRunReport balanced = writer.BalanceWeights(runner, work); !balanced.ok)
            return discarded(balanced);
    // The record of an earlier run, or of the balancing's model run, came in
    // with the copy: it must not pass for this run's.
    if (const FileResult stale = RemoveIfPresent(PestFile(work, kRecordName)); !stale.ok)
        return discarded({false, "PEST was not run: the record of an earlier run could not be removed from its "
                                 "folder:\n" + stale.error});
    PestRunReport r = runner.RunPestNoCheck(0, "main", false, work, -1, show);
    if (r.ok && !wroteInPest(run, folder, kRecordName))
        r = {false, "PEST ended without writing its run record " + PestFile(folder, kRecordName) + "."};
    if (!r.ok) {
        // The record goes with the run's folder: what it says of the
        // failure is told here.
        if (const std::string reason = ReadFailedRunRecords(work, "main").reason; !r.cancelled && !reason.empty())
            r.message += "\nPEST's record says:\n" + reason;
        return discarded(r);
    }
    // pestchek's report of the run's control file goes with the run's files.
    (void)runner.RunPestchek(PestRelative(work, kPestchekReport), work);
    // The model inputs the suite filled with trial values for each model
    // run ("par2par.in") are its scratch, as in a scenario's calibration.
    KeepSuiteScratchFromPublish(run, folder);
    const PublishResult published = run.Publish();
    if (!published.ok) {
        if (!run.Path().empty())
            (void)run.Discard(); // refused before its journal: nothing was changed
        out.report = {false, "PEST has finished running, but its files could not be published into " + folder +
                                 ":\n" + published.error};
        return out;
    }
    // Published, but not one run's whole set (a file put beside the user's)
    // or of inputs changed meanwhile: not told current.
    if (!published.AllPublished()) {
        out.report = {false, "PEST has finished running and its files were published into " + folder +
                                 ", but they are not current:\n" + run.Told()};
        return out;
    }
    if (!run.Told().empty())
        out.notes.push_back(run.Told());
    out.report = {true, {}};
    return out;
}

ProjectPestCheck CheckProjectPest(const std::string& projectPestFolder, CPestRunner& runner)
{
    ProjectPestCheck out;
    const std::string folder = WithoutTrailingSlash(NativePath(projectPestFolder));
    RunFolder run;
    if (const FileResult made = MakeProjectPestRunFolder(run, folder, {}); !made.ok) {
        out.report = {false, "PESTCHEK was not run: the folder it works in could not be made.\n" + made.error};
        return out;
    }
    const std::string work = run.Path();
    out.report = runner.RunPestchek(PestRelative(work, kPestchekReport), work);
    // A report that ended with errors is the check's all the same; one
    // pestchek did not write (or a Cancel cut) is not.
    if (out.report.cancelled || !wroteInPest(run, folder, kPestchekReport)) {
        if (const FileResult gone = run.Discard(); !gone.ok)
            out.report.message += "\n\n" + gone.error;
        return out;
    }
    // A check is no run: the calibration folder's record of the last run's
    // files stays as it is.
    run.KeepLastRunsFiles(PestFolder(folder));
    const PublishResult published = run.Publish();
    if (!published.ok) {
        if (!run.Path().empty())
            (void)run.Discard();
        out.report = {false, "PESTCHEK's report could not be put into " + PestFolder(folder) + ":\n" + published.error};
        return out;
    }
    // Put beside a report the user changed meanwhile: the one there is not this check's.
    out.reported = published.AllPublished();
    if (!run.Told().empty())
        out.report.message += (out.report.message.empty() ? "" : "\n\n") + run.Told();
    return out;
}

} // namespace nivor
