#ifndef ESTIMATION_UNCERTAINTYRUNS_H
#define ESTIMATION_UNCERTAINTYRUNS_H

// The uncertainty and sampling runs after a calibration: the posterior
// covariance (PREDUNC7), random parameter sets (RANDPAR) and Latin
// hypercube sets (PEST2LHS, RUNLHS, then one case parameter value file per
// set). Plain C++: every file lies in the scenario folder's "pest" folder
// (found in any letter case), the programs are started with argument
// vectors and their answers on standard input, and every outcome comes back
// as a result for the page to show; nothing here opens a message box.

#include "shared/fileio.h"

#include <cstdint>
#include <functional>
#include <string>

struct CPestSettings;

struct UncertaintySetup {
    std::string scenarioDir;      // working folder of every program
    std::string exeDir;           // holds the suite's "pest" folder
    bool useCustomSeed = false;
    int32_t randomSeed = 0;       // written when useCustomSeed
    std::function<void()> tick;   // called while a program runs (the GUI repaints)
};

struct UncertaintyResult {
    bool ok = true;
    std::string message;  // the text for the user when !ok
    std::string detail;   // "file:line: what" or the program's own words, when there are any
    std::string output;   // what the program printed
};

UncertaintySetup MakeUncertaintySetup(const CPestSettings& settings, const std::string& scenarioDir,
                                      const std::string& exeDir);

// "pest/main.unc" with a standard deviation per log or none parameter of
// "pest/main.pst": for "log" min(0.25, 0.25 ln(upper/lower)), else
// 0.25 (upper - lower). Not written when the control file is missing
// ("Error: main.pst is missing.") or unreadable.
UncertaintyResult WriteStdDevUncertaintyFile(const std::string& scenarioDir);
// "pest/main.unc" naming the covariance matrix file "pest/cov.mat".
UncertaintyResult WriteCovarianceUncertaintyFile(const std::string& scenarioDir);

// The answer files: "pest/preduncIn.txt", "pest/randparIn.txt", "pest/lhsIn.txt".
// Files are named relative to the scenario folder with "/" and the pest
// folder as spelled on disk; RANDPAR gets its answer about tied parameters
// only when "pest/main.pst" holds a tied parameter, as it asks only then.
UncertaintyResult WritePreduncAnswerFile(const std::string& scenarioDir);
UncertaintyResult WriteRandparAnswerFile(const UncertaintySetup& setup, int sets);
UncertaintyResult WriteLhsAnswerFile(const UncertaintySetup& setup, int sets);

// Rewrites "pest/lhs.dat" as PEST2LHS left it: "LHSRPTS HIST" joins the
// header, and each distribution line takes the control file's bounds and
// initial value:
//   "bd_1            NORMAL-B                1           1.8         1.4         "
// A parameter the control file does not hold ends the rewrite (the file is
// then left as it was).
UncertaintyResult RewriteLhsInput(const std::string& scenarioDir);

// "pest/case1.par" ... from the samples of "pest/lhs.lsp": fixed
// parameters keep their control-file value, tied ones follow their leader,
// the others take the next sample value. Only complete sets are written.
UncertaintyResult WriteCaseParFiles(const std::string& scenarioDir, int sets);

// "pest/main.pst" with NOPTMAX -1, so that PEST only computes the Jacobian
// matrix: the first integer of line 9 becomes -1, the rest of that line
// (its leading blanks too) and every other line stay. "  20   0.01" gives
// "-1   0.01". The file is replaced only by a complete copy.
UncertaintyResult SetControlFileJacobianOnly(const std::string& scenarioDir);

// Removes every sampled set "case<digits>.par" (the letters in any case)
// that `folder` holds, by what it lists: a gap in the numbers stops
// nothing, and no other name goes. Each is tried; the first that stays is
// named with its reason.
[[nodiscard]] nivor::FileResult RemoveSampledSets(const std::string& folder);

// The runs. A program that cannot be started or ends with an error is
// reported; what it wrote is then not used.
UncertaintyResult RunPredunc7(const UncertaintySetup& setup);
UncertaintyResult RunRandpar(const UncertaintySetup& setup, int sets);
UncertaintyResult RunLhs(const UncertaintySetup& setup, int sets);

#endif
