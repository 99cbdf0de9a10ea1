#ifndef SHARED_RUNWRITES_H
#define SHARED_RUNWRITES_H

// What the programs of a run write, by name: what a put-back removes when
// it appeared during a run that did not complete, and puts back when it was
// there before. A file of any other name belongs to someone else, whatever
// its suffix. Names are matched without regard to case (Windows patterns).

#include <string>
#include <vector>

namespace nivor {

// The engine's fifteen daily outputs ("<name>.OUT"), in the order they are
// converted into plot files ("<name>.plt").
inline constexpr int kEngineOutputCount = 15;
extern const char* const kEngineOutputs[kEngineOutputCount];

// The files of a scenario folder that a scenario run replaces: the
// engine's outputs, the plot files made of them and its saved state.
std::vector<std::string> ReplacedOutputPatterns();

// In the scenario folder: the engine's outputs and the plot files made of
// them, its saved state, its progress and logs, and the control and input
// files the workbench writes for it to read.
std::vector<std::string> EngineWrittenNames();

// In the calibration folder: the files of the suite's cases ("main.*",
// "case.*", the sets' "case<n>.par"), its known working files, and the
// control files, templates and tables the workbench writes for it.
std::vector<std::string> SuiteWrittenNames();

// What a run may rewrite of the scenario folder's files: the model inputs,
// which a calibration's model runs write from its templates, and the stamp
// that says whether the outputs are those inputs'.
std::vector<std::string> ModelInputPatterns();

} // namespace nivor

#endif
