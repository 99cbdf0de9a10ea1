#ifndef SHARED_RUNFILELIST_H
#define SHARED_RUNFILELIST_H

// The engine's run-file list ("ipnames.dat") as a run re-points it into the
// folder it works in: the one reading of its lines for every run kind (a
// scenario's run, a calibration's folder, its agents' copies, the cases of
// a distributed input, a project's calibration).
//
// A line names a file as the engine reads it: blanks and tabs at either end
// are no part of it, "\" is "/", a relative name is relative to the folder
// the engine works in (the list's own), and "." and ".." are taken as names
// (no link is looked at). Lines 1 to 8 name files; line 8 is the daily
// analysis file, the one file the engine writes by the list. Lines past the
// eighth (the period, the modifiers, the comments) stay byte for byte, and
// so does every line end.
//
//   RunFileListPlan plan;
//   plan.workDir = scenarioDir;
//   plan.places = {{scenarioDir, runDir}};
//   plan.analysisFolder = ...; plan.analysisInRun = ...; plan.analysisNowhere = ...;
//   const RunFileListResult r = RunFileListForRun(text, plan);
//   if (!r.ok) ... the run does not start: r.error says why

#include <string>
#include <string_view>
#include <vector>

namespace nivor {

// The lines that name files, and the one the engine writes (1-based).
inline constexpr int kRunFileListPathLines = 8;
inline constexpr int kRunFileListAnalysisLine = 8;

// The path `line` names as the engine reads it, relative names read from
// `workDir`, "." and ".." resolved by name; "" for a line of blanks.
std::string RunFileListPath(std::string_view line, const std::string& workDir);

// What `path` names below `folder` ("sub/x.dat"), "" when it lies not below
// it; compared without regard to case, as a list may be written on either
// system. Both are taken as RunFileListPath gives them.
std::string RunFileListBelow(const std::string& path, const std::string& folder);

// A folder of the user's that the run has a copy of.
struct RunFileListPlace {
    std::string folder; // the user's
    std::string inRun;  // the run's copy of it
    // Its files at any depth are in the copy (an agent's copy of a
    // project), not only its own.
    bool wholeTree = false;
};

struct RunFileListPlan {
    // The folder the engine reads the user's list from (its relative names).
    std::string workDir;
    // A line naming a file of one of these names the run's copy of it; any
    // other input line is read where it is.
    std::vector<RunFileListPlace> places;
    // The analysis file (line 8), unless a place holds it: its bare name,
    // written in the folder the engine works in (an agent's copy)...
    bool analysisByName = false;
    // ... or, below `analysisFolder` (the project's, "" for none), that
    // file below `analysisInRun`; in a folder that does not exist, a folder
    // of the run's that does not either (`analysisNowhere`: the engine then
    // writes none, as it would have). Any other place is refused: the engine
    // would write the user's file there directly.
    std::string analysisFolder, analysisInRun, analysisNowhere;
    // Line 1 (the control file) must be a place's file; a list that names
    // another folder there is refused with `firstLineRefusal`.
    bool firstLineInPlace = false;
    std::string firstLineRefusal;
};

struct RunFileListResult {
    bool ok = false;
    std::string text;  // the list as the run's engine reads it
    std::string error; // why the run must not start on it
};

RunFileListResult RunFileListForRun(const std::string& text, const RunFileListPlan& plan);

// The folder of the analysis file the list names (line 8, read from
// `scenarioDir`) when a run may write it there: the project's "Analysis"
// folder (a real folder of `projectDir`, its name in any case); ""
// otherwise.
std::string RunFileListAnalysisFolder(const std::string& text, const std::string& scenarioDir,
                                      const std::string& projectDir);

} // namespace nivor

#endif
