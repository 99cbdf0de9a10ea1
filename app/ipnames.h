#ifndef APP_IPNAMES_H
#define APP_IPNAMES_H

// "ipnames.dat", the engine's list of input files, in the scenario folder;
// 36 lines ended by CR LF. Lines 1-8 are paths:
//   /p/Field 7/cntrl.dat, /p/Field 7/nivor.dat, daily weather, breakpoint
//   rain, /p/Field 7/qvinit.dat, /p/Field 7/plgen.dat, snow,
//   /p/Analysis/Field 7.ana
// line 9 the period "5  1  1990  3  12  1995" (begin day month year, end day
// month year), lines 10-17 the eight rows of monthly weather modifiers
// ("%g" each followed by two blanks), then 19 fixed comment lines. Readers
// take the first nine lines by position.

#include <string>
#include <vector>

struct CMasters;

namespace nivor {

struct IpnamesInput {
    std::string scenarioDir;
    std::string analysisDir;
    std::string dailyWeatherPath;
    std::string breakpointRainPath;
    std::string snowPath;
    int beginDay = 1, beginMonth = 1, beginYear = 2000;
    int endDay = 31, endMonth = 12, endYear = 2000;
    float metmod[8][12] = {};
};

struct IpnamesResult {
    bool ok = false;
    // When !ok: "Must first select a Daily Meteorology Datafile" (or the
    // breakpoint or snow text), or the write failure.
    std::string message;
    int simStartDayOfYear = 0; // day of year of the begin date (when ok)
};

// The weather paths and modifiers of a settings record, with the folders and period given.
IpnamesInput IpnamesFromSettings(const CMasters& settings, const std::string& scenarioDir,
                                 const std::string& analysisDir);

// The whole text (the three weather paths must be set).
std::string IpnamesText(const IpnamesInput& in);

// The missing weather choice's message, "" when all three are set.
std::string MissingWeatherChoice(const IpnamesInput& in);

// scenarioDir/"ipnames.dat", in the spelling an existing file has.
std::string IpnamesPath(const std::string& scenarioDir);

// Writes scenarioDir/"ipnames.dat". The weather choices are checked before
// anything is written and the file is replaced through a temporary, so a
// missing choice or a failed write keeps the old list whole.
IpnamesResult WriteIpnames(const IpnamesInput& in);

// A period cell "MMDDYYYY" as the form writes it with "%2i%2i%4i" (a blank
// may lead a one-digit month or day). False for any other text.
bool ParsePeriodCell(const std::string& text, int& day, int& month, int& year);
std::string FormatPeriodCell(int day, int month, int year);

// The six numbers of line 9 of scenarioDir's list; false when the list is
// missing or short.
bool ReadSimulationPeriod(const std::string& scenarioDir, int period[6]);

// The comment block (lines 18-36).
const std::vector<std::string>& IpnamesComments();

} // namespace nivor

#endif
