// DIRIRirudazu: the stand-in for the simulation engine. Started without
// arguments in the scenario folder; reads the run-file list, the control
// file, the main parameter and initial-state files and the weather files,
// writes "ZUVIZAV.OUT" after every simulated day and the fifteen "*.OUT"
// outputs, the summary "NIVOR.OUT" and the overview "OVERVIEW.OUT" at the
// end, and prints "NORMAL TERMINATION" as its last line. Refuses bad input with a message on standard error and
// exit code 2. NIVOR_STANDIN_DAY_MS slows it down per simulated day,
// NIVOR_STANDIN_RUN_MS by a fixed time per run; NIVOR_STANDIN_NO_OUTPUT
// naming it makes it exit 0 at once, having written nothing. Its
// outputs are replaced whole but never synced: a stand-in has nothing to
// make durable, and parallel runs would otherwise queue on the disk.

#include "shared/cmastero.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "standins/engine/cropfiles.h"
#include "standins/engine/comparisonfile.h"
#include "standins/engine/ipnames.h"
#include "standins/engine/model.h"
#include "standins/engine/sidefiles.h"
#include "standins/engine/weather.h"
#include "standins/scrivo/cntrlfile.h"
#include "standins/testswitch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace nivor;
using namespace nivor::standin;

namespace {

[[noreturn]] void Refuse(const std::string& message)
{
    std::fprintf(stderr, "DIRIRirudazu: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(2);
}

// The file in the scenario folder, whatever the case of its name.
std::string ReadScenarioFile(const std::string& name)
{
    const std::string path = FindPathNoCase(name);
    if (path.empty())
        Refuse(name + ": not found in " + GetCurrentDir());
    std::string bytes;
    const FileResult r = ReadFileBytes(path, bytes);
    if (!r.ok)
        Refuse(r.error);
    return bytes;
}

// The header of "LAYER.PLT", in the form of the database's plot headers.
std::string LayerPlotHeader()
{
    return "NIVOR2-3D\n"
           "*****************************\n"
           "* Plot Definitions     *\n"
           "*  - Number of Subplots, Plot Type *\n"
           "*****************************\n"
           "  3 1\n"
           "*****************************\n"
           "*   COLUMN LABELS     *\n"
           "*****************************\n"
           "Day of the year from Jan 1\n"
           "Depth (cm)\n"
           "Water content (cm3/cm3)\n"
           "Soil temperature (C)\n"
           "Nitrate-N (ug/g)\n"
           "****************** DATA STARTS HERE *****************\n";
}

// The workbench's own input files: their layout belongs to its writers, so
// only what every text file must be is checked here.
std::string ReadTextInput(const std::string& name)
{
    const std::string bytes = ReadScenarioFile(name);
    if (Trim(bytes).empty())
        Refuse(name + ": the file is empty");
    if (bytes.find('\0') != std::string::npos)
        Refuse(name + ": not a text file");
    return bytes;
}

// A file named in the run-file list: absolute, or relative to the folder.
std::string NamedFile(const Ipnames& ip, int index, const char* what)
{
    const std::string path = FindPathNoCase(NativePath(ip.files[index]));
    if (path.empty())
        Refuse(StrFormat("ipnames.dat:%d: %s \"%s\" not found", index + 1, what,
                         ip.files[index].c_str()));
    return path;
}

void Say(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main()
{
    // The test mode (standins/testswitch.h): an engine that exits 0 having
    // written no output, only this line to its log.
    if (EndsWithoutOutput("DIRIRirudazu", {}, std::getenv("NIVOR_STANDIN_NO_OUTPUT"))) {
        Say("NIVOR2 stand-in engine\tending without output (NIVOR_STANDIN_NO_OUTPUT)\n");
        return 0;
    }
    std::string error;
    Ipnames ip;
    if (!ParseIpnames(ReadScenarioFile("ipnames.dat"), "ipnames.dat", ip, error))
        Refuse(error);
    CMastero control{};
    if (!ParseControlFile(ReadScenarioFile("CNTRL.DAT"), "CNTRL.DAT", control, error))
        Refuse(error);
    const std::string nivorText = ReadTextInput("NIVOR.DAT");
    const std::string qvinitText = ReadTextInput("QVINIT.DAT");
    CropFilesRead crops;
    if (!ReadScenarioCropFiles(".", NativePath(ip.files[5]), crops, error))
        Refuse(error);
    SideFiles sideFiles;
    if (!ReadSideFiles(sideFiles, error))
        Refuse(error);

    std::map<int, DayWeather> weather;
    if (!ReadWeatherFile(NamedFile(ip, 2, "weather file"), weather, error))
        Refuse(error);
    std::map<int, float> storms;
    if (!ReadBreakpointFile(NamedFile(ip, 3, "breakpoint rainfall file"), storms, error))
        Refuse(error);
    NamedFile(ip, 6, "snowpack file");

    const int first = JulianDayNumber(ip.beginDay, ip.beginMonth, ip.beginYear);
    const int last = JulianDayNumber(ip.endDay, ip.endMonth, ip.endYear);
    for (int jd = first; jd <= last; ++jd) {
        if (!weather.count(jd)) {
            int d, m, y;
            JulianDayToDate(jd, &d, &m, &y);
            Refuse(StrFormat("%s: no weather for %d/%d/%d, a day of the simulation period",
                             ip.files[2].c_str(), m, d, y));
        }
    }

    SoilState restart;
    const bool fromState = control.readStateBin == 1;
    if (fromState && !ParseState(ReadScenarioFile("STATE.BIN"), "STATE.BIN", restart, error))
        Refuse(error);

    int dayMs = 0, runMs = 0;
    if (const char* env = std::getenv("NIVOR_STANDIN_DAY_MS"))
        dayMs = std::max(0, std::atoi(env));
    // One fixed wait per run, however many days: what parallel runs are
    // measured with (one wake-up, not one per day on a busy machine).
    if (const char* env = std::getenv("NIVOR_STANDIN_RUN_MS"))
        runMs = std::max(0, std::atoi(env));
    if (runMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(runMs));

    Say(StrFormat("NIVOR2 stand-in engine\tsimulating %d days%s\n", last - first + 1,
                  fromState ? "\trestarting from STATE.BIN" : ""));
    for (const std::string& line : crops.files)
        Say("Crop file\t" + line + "\n");
    if (!sideFiles.cuttings.empty() || !sideFiles.co2.empty())
        Say(StrFormat("Cuttings %d\tCO2 years %d\n", int(sideFiles.cuttings.size()), int(sideFiles.co2.size())));
    Simulation sim(ip, DeriveSoil(nivorText, qvinitText), fromState ? &restart : nullptr);
    // The outputs of an earlier run go before this one simulates: a run that
    // stops part way leaves none of them for this run's.
    std::vector<std::string> previous{"LAYER.PLT", "COMP2EXP.OUT", "NIVOR.OUT", "OVERVIEW.OUT", "ZUVIZAV.OUT"};
    for (const auto& [name, text] : sim.Outputs())
        previous.push_back(name + ".OUT");
    if (control.writeStateBin == 1) // read above when it is an input
        previous.push_back("STATE.BIN");
    for (const std::string& name : previous)
        if (const std::string path = FindPathNoCase(name); !path.empty())
            if (const FileResult r = DeleteOneFile(path); !r.ok)
                Refuse(r.error);
    if (const std::string ana = NativePath(ip.files[7]); !ana.empty() && PathExists(ana))
        if (const FileResult r = DeleteOneFile(ana); !r.ok)
            Refuse(r.error);
    const std::string progress = ResolvePathNoCase("ZUVIZAV.OUT");
    for (int jd = first; jd <= last; ++jd) {
        const auto storm = storms.find(jd);
        const int flags = sim.Step(jd, weather[jd], storm == storms.end() ? -1.0f : storm->second);
        int d, m, y;
        JulianDayToDate(jd, &d, &m, &y);
        const int day = jd - first + 1;
        // Rewritten every day for the workbench to watch: replaced whole, not synced.
        const FileResult r = WriteFileAtomic(progress, StrFormat("%d %d %d %d %d\n", day, m, d, y, flags),
                                             FileSync::NoSync);
        if (!r.ok)
            Refuse(r.error);
        if (control.debugFlag != 0 || day == 1 || day % 30 == 0)
            Say(StrFormat("Day %d\t%d/%d/%d\tflags %d\n", day, m, d, y, flags));
        if (dayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(dayMs));
    }
    const std::map<std::string, std::string> outputs = sim.Outputs();
    for (const auto& [name, text] : outputs) {
        const FileResult r = WriteFileAtomic(ResolvePathNoCase(name + ".OUT"), text, FileSync::NoSync);
        if (!r.ok)
            Refuse(r.error);
    }
    // "LAYER.PLT": the soil profile by layer as a plot-definition file of its
    // own, so that runs over many parameter sets can gather it per set.
    if (const auto profile = outputs.find("profile"); profile != outputs.end()) {
        const FileResult r = WriteFileAtomic(ResolvePathNoCase("LAYER.PLT"), LayerPlotHeader() + profile->second,
                                             FileSync::NoSync);
        if (!r.ok)
            Refuse(r.error);
    }
    // The daily analysis file goes where line 8 of "ipnames.dat" says (the
    // project's Analysis folder; a bare name: the working folder); a folder
    // that does not exist is no error.
    if (const std::string ana = ip.files[7];
        !ana.empty() && (PathFolder(NativePath(ana)).empty() || IsDirectory(PathFolder(NativePath(ana))))) {
        const FileResult r = WriteFileAtomic(NativePath(ana), sim.AnalysisText(), FileSync::NoSync);
        if (!r.ok)
            Refuse(r.error);
    }
    // Observed data that cannot be read cost the comparison only, not the run.
    // An earlier run's comparison that stayed would pass for this run's: that ends the run.
    if (!WriteComparisonFile(ip, nivorText, sim, error)) {
        if (!FindPathNoCase("COMP2EXP.OUT").empty())
            Refuse(error);
        Say("NIVOR2 stand-in engine\tno comparison: " + error + "\n");
    }
    if (control.writeStateBin == 1) {
        const FileResult r = WriteFileAtomic(ResolvePathNoCase("STATE.BIN"), FormatState(sim.State()), FileSync::NoSync);
        if (!r.ok)
            Refuse(r.error);
    }
    // The run's summary ("NIVOR.OUT") and its overview of inputs ("OVERVIEW.OUT").
    std::string summary = StrFormat("NIVOR2 stand-in engine: summary\nsimulated days %d, %d/%d/%d to %d/%d/%d\n",
                                    last - first + 1, ip.beginMonth, ip.beginDay, ip.beginYear, ip.endMonth,
                                    ip.endDay, ip.endYear);
    for (const auto& [name, text] : sim.Outputs()) {
        int rows = 0;
        for (char c : text)
            rows += c == '\n' ? 1 : 0;
        summary += StrFormat("%-10s.OUT %8d rows\n", name.c_str(), rows);
    }
    std::string overview = "NIVOR2 stand-in engine: overview of the run\n";
    for (int k = 0; k < 8; ++k)
        overview += StrFormat("input %d  %s\n", k + 1, ip.files[k].c_str());
    overview += "cultivar files\n";
    for (const std::string& line : crops.files)
        overview += "  " + line + "\n";
    for (const auto& [name, text] : {std::pair<const char*, const std::string*>{"NIVOR.OUT", &summary},
                                     {"OVERVIEW.OUT", &overview}}) {
        const FileResult r = WriteFileAtomic(ResolvePathNoCase(name), *text, FileSync::NoSync);
        if (!r.ok)
            Refuse(r.error);
    }
    Say("NIVOR2 stand-in engine\tnormal end\n");
    Say("NORMAL TERMINATION\n");
    return 0;
}
