#include "runs/massbalancerun.h"

#include "runs/anatools.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/programs.h"

MassBalanceRun RunMassBalanceProgram(const std::string& exeDir, const std::string& analysisDir,
                                     const std::vector<std::string>& anaNames, const MassBalanceRunner& runner)
{
    MassBalanceRun out;
    const nivor::FileResult list =
        nivor::WriteFileAtomic(nivor::JoinPath(analysisDir, "ANAFILES.TXT"), AnaFileListText(anaNames));
    if (!list.ok) {
        out.outcome = MassBalanceRun::ListNotWritten;
        out.reason = list.error;
        return out;
    }
    // The earlier result is moved aside, not deleted: a run that fails keeps it.
    const std::string earlier = nivor::FindPathNoCase(nivor::JoinPath(analysisDir, kMassBalanceResult));
    const std::string aside = earlier.empty() ? std::string() : earlier + ".before-run";
    if (!aside.empty()) {
        if (const nivor::FileResult gone = nivor::RemoveIfPresent(aside); !gone.ok) {
            out.reason = "an earlier result set aside cannot be removed: " + gone.error;
            return out;
        }
        if (const nivor::FileResult moved = nivor::RenameFile(earlier, aside); !moved.ok) {
            out.reason = "the earlier result cannot be set aside: " + moved.error;
            return out;
        }
    }
    // The program gets no arguments: the folder and its file list are all it
    // reads, and nothing of the file names reaches a shell.
    nivor::ProcessSpec spec;
    spec.program = nivor::ProgramPath(exeDir, "ANALYSIS.exe");
    spec.workDir = analysisDir;
    spec.out = nivor::StreamTarget::Null;
    spec.err = nivor::StreamTarget::Null;
    const nivor::RunResult run = runner ? runner(spec) : nivor::RunAndWait(spec);
    const std::string written = nivor::FindPathNoCase(nivor::JoinPath(analysisDir, kMassBalanceResult));
    if (!run.started) {
        out.reason = run.message;
    } else if (run.cancelled) {
        out.outcome = MassBalanceRun::Cancelled;
        out.reason = "the program was stopped on request";
    } else if (!run.status.exited || run.status.code != 0) {
        out.reason = nivor::DescribeExit(spec.program, run.status);
    } else if (written.empty()) {
        out.reason = std::string("the program wrote no ") + kMassBalanceResult;
    } else {
        out.outcome = MassBalanceRun::Generated;
    }

    if (out.outcome == MassBalanceRun::Generated) {
        // One that stays is harmless: the next run removes it first.
        if (!aside.empty())
            (void)nivor::DeleteOneFile(aside);
        return out;
    }
    // Whatever a failed or stopped run left under the name is no result: it
    // gives way to the earlier one, if any. One that stays is told, and the
    // earlier result then stays aside rather than being lost.
    if (!written.empty())
        if (const nivor::FileResult gone = nivor::DeleteOneFile(written); !gone.ok) {
            out.reason += "; what the run left could not be removed: " + gone.error;
            if (!aside.empty())
                out.reason += "; the earlier result is kept as " + aside;
            return out;
        }
    if (!aside.empty())
        if (const nivor::FileResult back = nivor::RenameFile(aside, earlier); !back.ok)
            out.reason += "; the earlier result could not be put back: " + back.error;
    return out;
}
