#ifndef ESTIMATION_CALIBRATIONRUNFOLDER_H
#define ESTIMATION_CALIBRATIONRUNFOLDER_H

// The folder a calibration works in (shared/runfolder.h): a copy of the
// scenario, without the last run's outputs (but its comparison file, which
// the writers read), and of its calibration folder,
// and the place the engine's daily analysis file goes instead of the
// project's "Analysis" folder. The suite, the model-run wrapper and the
// engine start there; the scenario and its calibration folder change only
// when the run completes, by the publish.
//
//   RunFolder run;
//   if (!MakeCalibrationRunFolder(run, scenarioDir, projectDir).ok) ... nothing runs
//   ... the runner works in run.Path() ...
//   KeepSuiteScratchFromPublish(run, scenarioDir);   // once the run completed
//   run.Publish();
//
// What only the run reads is re-pointed into its folder: the engine's
// run-file list ("ipnames.dat") names the run's copies and the analysis
// place, and the ".qvx" files name the run's folder. Those copies are the
// run's scratch and are never published.

#include "shared/fileio.h"
#include "shared/runfilelist.h"
#include "shared/runfolder.h"

#include <string>
#include <vector>

namespace nivor {

// The text of a run-file list as a run in `runDir` reads it
// (shared/runfilelist.h): each of its first eight lines that names a file
// of `scenarioDir` itself, or of one of its `subfolders` (plain names: its
// calibration folder, a project's scenario copies), names it in `runDir`;
// the analysis file (line 8) below `analysisFolder` (not "") goes into the
// run's analysis place, and one in a folder that does not exist into a
// place of the run's that does not either. A list that would have the
// engine write elsewhere is refused. `listDir` is the folder the list is
// in (its relative names; `scenarioDir` when ""). Other lines, and the line
// ends, stay.
RunFileListResult IpnamesInRunFolder(const std::string& text, const std::string& scenarioDir, const std::string& runDir,
                                     const std::string& analysisFolder, const std::vector<std::string>& subfolders,
                                     const std::string& listDir = {});

// What the model runs of the work write into the scenario and the
// project's analysis folder: its results (a calibration's last model run
// with the best values), or only its scratch (the perturbed runs of a
// Jacobian, after which the scenario's results stay those of its inputs).
enum class ModelRuns { Published, Scratch };

// Makes the run's folder for a calibration of `scenarioDir` and re-points
// its run-file list and ".qvx" files into it. On failure nothing stays.
// With ModelRuns::Scratch the analysis file goes into the run's folder all
// the same, but is no file of a folder the publish reaches.
[[nodiscard]] FileResult MakeCalibrationRunFolder(RunFolder& run, const std::string& scenarioDir,
                                                  const std::string& projectDir,
                                                  ModelRuns modelRuns = ModelRuns::Published);

// Every file of the run's copy of the scenario kept from the publish: only
// the calibration folder's files are the run's results.
void KeepModelRunsFromPublish(RunFolder& run, const std::string& scenarioDir);

// The model inputs the suite rewrote for each trial, as the run's own
// control file names them, kept from the publish: the targets of its
// templates (the derivation inputs in the calibration folder) and the
// cultivar files those derive, which the runner gives back their own values
// after each run (the estimates wait as "*.culnew"). The model input Import
// reads the estimates from ("nivor.dat", from the derivation file) is the
// run's result and is published.
void KeepSuiteScratchFromPublish(RunFolder& run, const std::string& scenarioDir);

} // namespace nivor

#endif
