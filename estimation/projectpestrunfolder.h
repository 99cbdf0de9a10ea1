#ifndef ESTIMATION_PROJECTPESTRUNFOLDER_H
#define ESTIMATION_PROJECTPESTRUNFOLDER_H

// The project calibration's Check and Run work in a folder of their own
// (shared/runfolder.h): the run folder of the project's "ProjectPEST" folder
// (P), made as for a scenario, a hidden ".~ProjectPEST.run.XXXXXX" beside it
// in the project folder. It holds a copy of P's calibration folder and, for
// a run, of every scenario copy the run goes over; the copies' run-file
// lists and ".qvx" files, which name the copies in P by full path, are
// re-pointed into the run's folder (the run's scratch, never published).
// The suite's names are relative to its folder, so the joined control file,
// the model script and the argument file work there as they are.
//
// P changes only by one journaled publish of what a complete run wrote:
// PEST ended well and wrote its record this time. A cancel, a failure or a
// kill changes nothing in P; a file a user added or edited in P while the
// run went stays as it is (the run's version of it goes beside it). What a
// killed run left is finished or removed by the project's open
// (SettleProjectPestFolder) and before the next write or run.
//
//   const ProjectPestRun r = RunProjectPest(writer, runner, balance);
//   if (!r.report.ok) ... say r.report.message; P is as it was

#include "estimation/pestrunner.h"
#include "estimation/projectpestwrite.h"
#include "shared/fileio.h"
#include "shared/runfolder.h"

#include <string>
#include <vector>

namespace nivor {

// Makes the run's folder for P: its own files, its calibration folder and
// each of `copies` (folder names in P), the copies' run-file lists and
// ".qvx" files re-pointed into the run's folder. On failure nothing stays.
[[nodiscard]] FileResult MakeProjectPestRunFolder(RunFolder& run, const std::string& projectPestFolder,
                                                  const std::vector<std::string>& copies);

struct ProjectPestRun {
    // ok only when the run completed and its files are in P; cancelled for
    // a Cancel. The message is ready to show.
    PestRunReport report;
    // What was settled first (an earlier run's folder), and what the
    // publish put beside a user's files; each ready to show, "" none.
    std::vector<std::string> notes;
};

// Run (step 3): the argument file, the weight balancing when asked, PEST
// over every copy and pestchek's report of the run's control file, all in
// the run's folder; then the publish of a complete run, or the discard.
ProjectPestRun RunProjectPest(const CProjectPestWriter& writer, CPestRunner& runner, bool balanceWeights,
                              bool show = true);

// Check (step 2): pestchek on P's joined control file, in a run folder that
// holds P's calibration folder. Its report reaches P only when pestchek
// wrote it this time (`reported`); an earlier one then stays, and is not
// this check's.
struct ProjectPestCheck {
    PestRunReport report;
    bool reported = false;
};
ProjectPestCheck CheckProjectPest(const std::string& projectPestFolder, CPestRunner& runner);

} // namespace nivor

#endif
