#include "runs/massbalancerun.h"

#include "runs/anatools.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/hiddencopy.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/programs.h"
#include "shared/stepjournal.h"

#include <set>

namespace {

// The program runs in a folder of its own inside the Analysis folder, so
// that what it writes lands beside the last complete result, never over it.
constexpr const char* kWorkStem = ".massbalance-run.";
constexpr const char* kListName = "ANAFILES.TXT";

// A folder a run left when the workbench stopped during it: results whose
// moves into place a kill cut are moved the rest of the way (that run had
// completed), and anything else in it was never a result.
nivor::FileResult clearLeftover(const std::string& analysisDir)
{
    for (const std::string& name : nivor::FindFilesToList(analysisDir, "*",
                                                          nivor::FindKind::Folders)) {
        const std::string left = nivor::JoinPath(analysisDir, name);
        if (!nivor::IsHiddenCopyName(name, kWorkStem) || !nivor::IsRealFolder(left))
            continue;
        if (nivor::HasMoveJournal(left))
            if (nivor::FileResult done = nivor::FinishMoveEntriesIn(left, analysisDir); !done.ok)
                return {false, "what an earlier run left in " + left + " cannot be finished: " + done.error};
        if (nivor::FileResult gone = nivor::DeleteFolderTree(left); !gone.ok)
            return {false, "what an earlier run left cannot be removed: " + gone.error};
    }
    return {true, {}};
}

// The analysis files under their own names in the working folder, as the
// program reads them from its current folder: second names of the same
// files where the file system has them, else copies. A file that is not
// there is left to the program, which names it in its result.
nivor::FileResult lendAnaFiles(const std::string& analysisDir, const std::vector<std::string>& names,
                               const std::string& work)
{
    for (const std::string& name : names) {
        if (!nivor::IsPlainName(name))
            return {false, name + ": is not the name of a file in " + analysisDir};
        const std::string from = nivor::JoinPath(analysisDir, name);
        if (!nivor::IsRealFile(from))
            continue;
        const std::string to = nivor::JoinPath(work, name);
        if (nivor::StepLink(from, to))
            continue;
        if (nivor::FileResult copied = nivor::CopyOneFile(from, to, false, nivor::TargetName::Exact, nivor::FileSync::NoSync);
            !copied.ok)
            return copied;
    }
    return {true, {}};
}

// Moves what the run wrote, its file list with it, over the earlier files
// in one journalled step: a kill midway is finished by the next run. An
// earlier file spelled in another case gives way too.
nivor::FileResult moveIntoPlace(const std::string& work, const std::string& analysisDir,
                                const std::vector<std::string>& lent)
{
    const std::set<std::string> inputs(lent.begin(), lent.end());
    std::vector<std::string> names, drop;
    for (const std::string& name : nivor::FindFilesToList(work, "*", nivor::FindKind::Files)) {
        if (inputs.count(name) || name[0] == '.' || !nivor::IsRealFile(nivor::JoinPath(work, name)))
            continue;
        names.push_back(name);
        const std::string there = nivor::FindPathNoCase(nivor::JoinPath(analysisDir, name));
        if (!there.empty() && nivor::PathName(there) != name)
            drop.push_back(nivor::PathName(there));
    }
    std::string replaced;
    if (nivor::FileResult made = nivor::MakeUniqueFolder(work, "replaced.", replaced); !made.ok)
        return made;
    return nivor::MoveEntriesIn(work, names, analysisDir, drop, replaced);
}

} // namespace

MassBalanceRun RunMassBalanceProgram(const std::string& exeDir, const std::string& analysisDir,
                                     const std::vector<std::string>& anaNames, const MassBalanceRunner& runner)
{
    MassBalanceRun out;
    if (const nivor::FileResult cleared = clearLeftover(analysisDir); !cleared.ok) {
        out.reason = cleared.error;
        return out;
    }
    std::string work;
    if (const nivor::FileResult made = nivor::MakeUniqueFolder(analysisDir, kWorkStem, work); !made.ok) {
        out.outcome = MassBalanceRun::ListNotWritten;
        out.reason = made.error;
        return out;
    }
    const auto dropWork = [&] {
        if (const nivor::FileResult gone = nivor::DeleteFolderTree(work); !gone.ok)
            out.reason += "; what the run left could not be removed: " + gone.error;
    };
    nivor::FileResult ready = nivor::ReserveMoveJournal(work);
    if (ready.ok)
        ready = nivor::WriteFileAtomic(nivor::JoinPath(work, kListName), AnaFileListText(anaNames));
    if (ready.ok)
        ready = lendAnaFiles(analysisDir, anaNames, work);
    if (!ready.ok) {
        out.outcome = MassBalanceRun::ListNotWritten;
        out.reason = ready.error;
        dropWork();
        return out;
    }
    // The program gets no arguments: the folder and its file list are all it
    // reads, and nothing of the file names reaches a shell.
    nivor::ProcessSpec spec;
    spec.program = nivor::ProgramPath(exeDir, "ANALYSIS.exe");
    spec.workDir = work;
    spec.out = nivor::StreamTarget::Null;
    spec.err = nivor::StreamTarget::Null;
    const nivor::RunResult run = runner ? runner(spec) : nivor::RunAndWait(spec);
    const std::string written = nivor::JoinPath(work, kMassBalanceResult);
    if (!run.started) {
        out.reason = run.message;
    } else if (run.cancelled) {
        out.outcome = MassBalanceRun::Cancelled;
        out.reason = "the program was stopped on request";
    } else if (!run.status.exited || run.status.code != 0) {
        out.reason = nivor::DescribeExit(spec.program, run.status);
    } else if (!nivor::IsRealFile(written)) {
        out.reason = std::string("the program wrote no ") + kMassBalanceResult;
    } else if (const nivor::FileResult placed = moveIntoPlace(work, analysisDir, anaNames); !placed.ok) {
        out.reason = "the new result cannot be put in place: " + placed.error;
    } else {
        out.outcome = MassBalanceRun::Generated;
    }
    // Whatever a failed or stopped run wrote is no result and goes with the
    // folder; the earlier result never left its place.
    dropWork();
    return out;
}
