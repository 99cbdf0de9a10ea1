#ifndef RUNS_BATCHPREPARE_H
#define RUNS_BATCHPREPARE_H

// Readies one scenario folder for a batch run when its turn comes: its
// store images are brought up to the current layouts (through the same
// loaders and savers as opening and saving a scenario), the previous run's
// progress file is removed and its run-file list is pointed at the folder.
// A scenario whose site image is missing or of a layout only the legacy
// import reads, or that lacks any other store the run reads (".001" to
// ".004") or holds one cut short, is refused and left untouched;
// CheckBatchScenario makes those checks alone, writing nothing, for the
// choice of the batch.
//
//   if (BatchPrepareResult r = CheckBatchScenario("/p/Field 7", "Field 7"); !r.accepted) show(r.message);
//   ... its turn ...
//   BatchPrepareResult r = PrepareBatchScenario("/p/Field 7", "Field 7");

#include <string>

struct BatchPrepareResult {
    bool accepted = false;
    std::string message; // why it was refused
};

BatchPrepareResult CheckBatchScenario(const std::string& dir, const std::string& name);
BatchPrepareResult PrepareBatchScenario(const std::string& dir, const std::string& name);

#endif
