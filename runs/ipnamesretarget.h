#ifndef RUNS_IPNAMESRETARGET_H
#define RUNS_IPNAMESRETARGET_H

// Points a scenario's run-file list "ipnames.dat" at the folder the scenario
// is in now, before a batch run: paths inside the old scenario folder (the
// folder of line 1, the control file) move to scenarioDir, other paths
// inside the old project folder (its parent) move to scenarioDir's parent,
// and the analysis line (line 8) becomes <project>/Analysis/<scenario>.ana.
// Comment lines keep their text unless they hold one of the old folders.
//
//   RetargetResult r = RewriteIpnamesForBatch("/p2/Field 7");

#include "shared/runfilelist.h"

#include <string>

struct RetargetResult {
    bool ok = false;
    std::string message; // "Error: Ipnames.dat could not be opened!" when !ok
};

// The list's text rewritten for scenarioDir (plain, for tests and callers
// holding the text). Keeps the text's line ends.
std::string RetargetIpnamesText(const std::string& text, const std::string& scenarioDir);

// Rewrites scenarioDir/"ipnames.dat" in place through a temporary file; a
// list that cannot be read or replaced is left as it was.
RetargetResult RewriteIpnamesForBatch(const std::string& scenarioDir);

// The list's text as a scenario's run in a folder of its own reads it
// (shared/runfilelist.h): every path of a file of `scenarioDir` itself
// names the same file in `runDir`, so that the engine reads the run's
// copies and writes nothing into the scenario (files in folders below it
// are read where they are). The analysis file (line 8) below
// `analysisFolder` (RunFileListAnalysisFolder; "" for none) is written
// below `analysisInRun` (a folder inside the run's) under its own name;
// in a folder that does not exist, in a folder of the run's that does not
// either, as the engine then writes none. Any other place for it is
// refused: the engine would write the user's file there directly. Keeps
// the text's line ends.
nivor::RunFileListResult IpnamesForRunFolder(const std::string& text, const std::string& scenarioDir,
                                             const std::string& runDir, const std::string& analysisFolder,
                                             const std::string& analysisInRun);

#endif
