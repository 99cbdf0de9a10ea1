#ifndef ESTIMATION_PESTRUNRESULTS_H
#define ESTIMATION_PESTRUNRESULTS_H

// What the run page and the advanced utilities read back from the suite's
// files in the scenario's "pest" folder, and the derivative test over every
// log-transformed parameter. Plain logic: the pages show the texts.

#include "estimation/pestrunner.h"
#include "shared/fileio.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CPestRunner;
struct CPestSettings;

namespace nivor {

// Why the scenario cannot be calibrated, or "" when it can: observed data
// ("expdata.dat"), a comparison output ("Comp2Exp.out", from one engine run)
// and at least one observation group with a non-zero weight.
std::string PestInputProblem(const std::string& scenarioDir, const CPestSettings& settings);
// Why the inputs of `tool` ("PEST", "Distributed Input") cannot be edited
// yet, or "" when they can: their pages read the model input "nivor.dat"
// that an engine run leaves.
std::string ModelInputProblem(const std::string& scenarioDir, const std::string& tool);
bool AllObservationWeightsZero(const CPestSettings& settings);
// True when the writers left "pest/main.pst" and "pest/main.ins", neither empty.
bool PestInputSetWritten(const std::string& scenarioDir);

// The final phi of a run record: the number after "=" on the first line
// holding "Sum of squared weighted residuals (ie phi)" after "OPTIMISATION
// RESULTS". False with the message to show ("Error: main.rec is missing",
// "Error: PEST did not run to completion.\nCheck main.rec for details").
bool ReadRunRecordPhi(const std::string& recPath, double& phi, std::string& message);

// The run page's reading of "pest/main.rec" below the scenario folder:
// CalibrationPhi becomes the final phi and PHISTOPTHRESH 1.05 times it.
// Nothing changes when the record is missing or incomplete.
bool ReadRunRecord(const std::string& scenarioDir, CPestSettings& settings, std::string& message);

// A run of the suite that did not complete (a calibration, a Jacobian
// step, a parameter set): what it wrote about it, its run record
// "<control>.rec" and, with agents, its run-management record
// "<control>.rmr" in the calibration folder of the folder it ran in, read
// before the put-back (or the next set's run) takes them. `reason`: the
// record's last lines that say something (its error block when it names one).
struct FailedRunRecordsRead {
    std::vector<std::pair<std::string, std::string>> files; // "rec" or "rmr", and the bytes
    std::string reason;
};
FailedRunRecordsRead ReadFailedRunRecords(const std::string& runFolder, const std::string& control);

// Those records kept beside the calibration folder of `scenarioDir` as
// "pest-failed-<keptAs>.rec" and "pest-failed-<keptAs>.rmr", where no
// put-back reaches them. A kept copy of an earlier failure that this run
// has no file for goes, so the pair is always one run's.
struct FailedRunRecords {
    std::vector<std::string> kept; // paths of the copies made
    std::string reason;
    std::string error;             // a copy or removal that failed: path and reason
};
FailedRunRecords KeepFailedRunRecords(const std::string& scenarioDir, const FailedRunRecordsRead& read,
                                      const std::string& keptAs);
// Read and kept at once: the calibration's "main.rec" and "main.rmr" as
// "pest-failed-main.rec" and "pest-failed-main.rmr" by default.
FailedRunRecords KeepFailedRunRecords(const std::string& scenarioDir, const std::string& control = "main",
                                      const std::string& keptAs = "main");

// A failure's words without their "Check <record> for details" line: that
// record goes with the put-back, and the box names the kept copy instead
// (FailedRunRecordsText). What follows the line (a restore's note) stays.
std::string WithoutRecordPointer(const std::string& message);
// The kept records for a box: "\nIts run record ends:\n<reason>", then
// "\n\nWhat PEST wrote about this run is kept as <path> and <path>" and
// `afterNames`, or "\n\nPEST wrote no run record."; then a copy that failed.
// `said` is what the box says before them: when it already gives the
// record's last line (the suite's log and its record end on the same error),
// the record's reason is not given again.
std::string FailedRunRecordsText(const FailedRunRecords& records, const std::string& afterNames,
                                 const std::string& said = "");

// The error and warning texts of a pestchek report ("pest\pstchk.txt"):
// errors from the "Errors ----->" line up to "Warnings ----->"; warnings
// from the line after "Warnings ----->" up to and including the first line
// whose fourth character is a blank. A text of 256 characters or more
// becomes the "To many ..." notice and `tooLong` is set.
struct PestchekText {
    std::string text;
    bool tooLong = false;
};
PestchekText PestchekErrors(const std::string& reportPath);
PestchekText PestchekWarnings(const std::string& reportPath);

// The derivative test: refused (nothing changed) without a control file or
// when the scenario's results are not current (NotCurrentMessage); else
// runs in a folder of its own beside the scenario (calibrationrunfolder.h),
// whose model runs change none of the scenario's files, so its results stay
// current, and writes "pest/data.jac" (a header, then per log-transformed
// parameter of "pest/main.pst" its name and postjactest's lines indented by
// 18 blanks), which reaches the calibration folder by the publish once every
// parameter was tested. False with the message when the folder cannot be
// made, a program fails or is cancelled (nothing changed), the publish
// fails, or it was made but is not the test's whole result (a file put beside
// a user's, an input changed meanwhile: the message says which); a true may
// carry a clean-up to tell of.
bool RunJactestOverLogParameters(CPestRunner& runner, const std::string& scenarioDir, std::string& message);

// The text the page shows for "pest/data.jac": its lines, or the notice
// for more than 17 lines, or "Unable to find JACTEST outputs".
std::string JactestResultsText(const std::string& scenarioDir);

// Saves "nivor.dat" as "nivor.pestbackup" and each "*.cul" as its name up
// to the first "." + ".pestbackup", never over an existing backup: the
// backups keep the scenario as it was before the first calibration run.
// The error names the first that could not be copied.
[[nodiscard]] FileResult BackupModelInputs(const std::string& scenarioDir);

// Takes the balanced weights of "pest/newweights.pst" into the settings:
// per observation group the first non-zero weight among its observations
// (a missing observation, -99, has weight 0; regularisation lines and lines
// that do not read as name, value, weight and group are skipped; a group
// whose weights are all 0 keeps its setting). `weightField` gives the
// settings field of a group, or null for a group without one. False with the
// message when the file is missing.
using WeightFieldOf = std::function<double*(const std::string& group)>;
bool RewriteWeights(const std::string& scenarioDir, const WeightFieldOf& weightField, std::string& message);

// Weight balancing before a calibration: PEST runs once with NOPTMAX 0 on
// freshly written files, PWTADJ1 balances the groups, the settings take the
// weights and the files are written again with the calibration's `noptmax`.
// `writeFiles` writes the suite's input set from the settings with the
// NOPTMAX it is given; after a balancing that failed or was cancelled it is
// not called again (the run's put-back restores the calibration's files).
// pestFailed: that first PEST run itself failed (not a Cancel, not
// PWTADJ1), so its run record is one of a failed run, to be kept.
struct WeightAdjustmentReport : PestRunReport {
    bool pestFailed = false;
};
WeightAdjustmentReport RunWithWeightAdjustment(CPestRunner& runner, int32_t noptmax, const std::string& scenarioDir,
                                               const std::function<void(int32_t noptmax)>& writeFiles,
                                               const WeightFieldOf& weightField);

} // namespace nivor

#endif
