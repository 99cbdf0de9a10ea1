/*
 * Runs an external weather generator in a work folder and copies its three outputs to the
 * meteorology folder under a chosen base name. RunWeatherGenerator clears the generator's files,
 * lets Generate do the job, and clears them again whatever the result. Generate writes two input
 * files, starts the program through the caller's runner, then finds and test-reads the outputs;
 * copying begins only once all that has succeeded. The outputs and the target extensions are
 * paired by index, so both arrays must keep the same order.
 */
#include "weather/weathergenerator.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/programs.h"
#include "weather/brkfile.h"
#include "weather/metfile.h"
#include "weather/stationsfile.h"

// Generate writes the first two names, pairing them by index with its texts; the third is only
// deleted here.
const char* const kGeneratorWorkFiles[3] = {"zep90.inp", "zep90.usr", "ZEP90.FIL"};
const char* const kGeneratorOutputs[3] = {"NIVOR.BRK", "NIVOR.MET", "NIVOR.SNO"};
const char* const kGeneratedExtensions[3] = {".BRK", ".MET", ".SNO"};

namespace {

const char kGeneratorProgram[] = "zephraqv.exe";
// Longer output of a failing generator is cut to its end, where the reason is.
constexpr std::size_t kShownOutput = 2000;

void RemoveGeneratorFiles(const std::string& folder)
{
    // By name whatever the case: the generator spells its files in capitals.
    for (const char* name : kGeneratorOutputs)
        nivor::DeleteFilesByPattern(folder, name);
    for (const char* name : kGeneratorWorkFiles)
        nivor::DeleteFilesByPattern(folder, name);
}

std::string Trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    std::string t = s.substr(b, e - b + 1);
    // The limit applies after trimming, so blank lines at the end use up none of it. A text of
    // 2500 characters becomes "..." and its last 2000, 2003 in all.
    if (t.size() > kShownOutput)
        t = "..." + t.substr(t.size() - kShownOutput);
    return t;
}

// Whether the outputs are what the editors and the engine read; "" when so.
std::string CheckOutputs(const std::string (&paths)[3])
{
    // The parsed storms and records are thrown away; only whether the readers accept the files
    // matters. The third output is not parsed, so for it the caller's test that it exists is the
    // only one before copying.
    std::vector<BrkPointStorms> storms;
    const BrkReadResult brk = ReadBrkFile(paths[0], storms);
    if (!brk.ok)
        return brk.where;
    MetFileData met;
    const MetReadResult daily = ReadMetFile(paths[1], MetKind::Daily, met);
    if (!daily.ok)
        return daily.error;
    return {};
}

// The first step that fails sets `message` and returns false. Early returns leave the work files
// where they are, because RunWeatherGenerator removes them afterwards.
bool Generate(const WeatherGeneratorJob& job, const GeneratorRunner& runner, std::string& message)
{
    const std::string texts[2] = {
        FormatZep90Inp(job.stateCode, job.stationId, job.beginYear, job.years),
        FormatZep90Usr(MeteorologyDatabaseDir(job.databaseDir)),
    };
    for (int i = 0; i < 2; ++i) {
        const nivor::FileResult w = nivor::WriteFileAtomic(nivor::JoinPath(job.workDir, kGeneratorWorkFiles[i]), texts[i]);
        if (!w.ok) {
            message = "Could not write the weather generator's work file, so ZEPHRA90 was not started:\n" + w.error;
            return false;
        }
    }

    nivor::ProcessSpec spec;
    spec.program = nivor::ProgramPath(job.exeDir, kGeneratorProgram);
    spec.workDir = job.workDir;
    // What it says goes into the message when it fails.
    spec.out = nivor::StreamTarget::Pipe;
    // Error output joins the same pipe, so run.output holds both streams for the failure message.
    spec.err = nivor::StreamTarget::Stdout;
    const nivor::RunResult run = runner(spec);
    if (!run.started) {
        message = "Could not start ZEPHRA90 !!!!!\n" + run.message;
        return false;
    }
    // The exit code is tested besides ok(), so a program that ran to its end but returned a
    // non-zero code still fails the job before its outputs are looked at.
    if (!run.ok() || run.status.code != 0) {
        message = "ZEPHRA90 failed; no meteorology files were changed.\n" + run.message;
        const std::string said = Trimmed(run.output);
        if (!said.empty())
            message += "\n\n" + said;
        return false;
    }

    std::string outputs[3];
    std::string missing;
    // All three names are looked up before failing, so that one message can list every missing
    // file, for example "NIVOR.BRK, NIVOR.SNO".
    for (int i = 0; i < 3; ++i) {
        outputs[i] = nivor::FindPathNoCase(nivor::JoinPath(job.workDir, kGeneratorOutputs[i]));
        if (outputs[i].empty())
            missing += std::string(missing.empty() ? "" : ", ") + kGeneratorOutputs[i];
    }
    if (!missing.empty()) {
        message = "ZEPHRA90 did not write " + missing + "; no meteorology files were changed.";
        return false;
    }
    const std::string unreadable = CheckOutputs(outputs);
    if (!unreadable.empty()) {
        message = "ZEPHRA90 wrote a file that cannot be read; no meteorology files were changed.\n" + unreadable;
        return false;
    }

    // The targets come back in the order of the outputs: with base name "AUSTIN", NIVOR.BRK goes
    // to the .BRK path of AUSTIN, and likewise for the other two.
    const std::vector<std::string> targets = GeneratedFilePaths(job.metDir, job.baseName);
    for (int i = 0; i < 3; ++i) {
        const nivor::FileResult c = nivor::CopyOneFile(outputs[i], targets[i], true);
        if (!c.ok) {
            message = "Could not copy " + std::string(kGeneratorOutputs[i]) + " to " + targets[i] + ":\n" + c.error;
            return false;
        }
    }
    return true;
}

} // namespace

const std::vector<GeneratorState>& GeneratorStates()
{
    // Up to Hawaii (index 50, code 51) a code is its index plus one; then index 51 gives 66 and
    // index 52 gives 91. A list position must therefore be looked up here, not calculated, and
    // reordering the rows changes what a stored index means.
    static const std::vector<GeneratorState> states = {
        {"Alabama", 1},         {"Arizona", 2},          {"Arkansas", 3},        {"California", 4},
        {"Colorado", 5},        {"Connecticut", 6},      {"Delaware", 7},        {"Florida", 8},
        {"Georgia", 9},         {"Idaho", 10},           {"Illinois", 11},       {"Indiana", 12},
        {"Iowa", 13},           {"Kansas", 14},          {"Kentucky", 15},       {"Louisiana", 16},
        {"Maine", 17},          {"Maryland", 18},        {"Massachusetts", 19},  {"Michigan", 20},
        {"Minnesota", 21},      {"Mississippi", 22},     {"Missouri", 23},       {"Montana", 24},
        {"Nebraska", 25},       {"Nevada", 26},          {"New Hampshire", 27},  {"New Jersey", 28},
        {"New Mexico", 29},     {"New York", 30},        {"North Carolina", 31}, {"North Dakota", 32},
        {"Ohio", 33},           {"Oklahoma", 34},        {"Oregon", 35},         {"Pennsylvania", 36},
        {"Rhode Island", 37},   {"South Carolina", 38},  {"S. Dakota", 39},      {"Tennessee", 40},
        {"Texas", 41},          {"Utah", 42},            {"Vermont", 43},        {"Virginia", 44},
        {"Washington", 45},     {"West Virginia", 46},   {"Wisconsin", 47},      {"Wyoming", 48},
        {"Washington DC", 49},  {"Alaska", 50},          {"Hawaii", 51},         {"Puerto Rico", 66},
        {"Pacific Islands", 91},
    };
    return states;
}

int GeneratorStateCode(int index)
{
    const auto& states = GeneratorStates();
    // An index outside the table, such as -1, gives 0, which is no state's code.
    if (index < 0 || static_cast<std::size_t>(index) >= states.size())
        return 0;
    return states[static_cast<std::size_t>(index)].code;
}

std::string FormatZep90Inp(int stateCode, int stationId, const std::string& beginYear, const std::string& years)
{
    // Six lines in a fixed order, the third and fourth constant. For state 41 and station 428 the
    // text opens with "41" and "428"; the two year texts go in as given, without a number check
    // here.
    return nivor::JoinLines({std::to_string(stateCode), std::to_string(stationId), "0", "1 0 0 0 0 0 0", beginYear,
                             years},
                            nivor::LineEnd::CRLF);
}

std::string FormatZep90Usr(const std::string& meteorologyDir)
{
    // Twelve values separated by single blanks, with none in front of the first. The finished text
    // has eight lines: the quoted folder, three single values, and this line four times.
    std::string monthly;
    for (int m = 0; m < 12; ++m)
        monthly += m == 0 ? "-99.9" : " -99.9";
    return nivor::JoinLines({"\"" + meteorologyDir + "\"", "-99.9", "-99.9", "-99.9", monthly, monthly, monthly,
                             monthly},
                            nivor::LineEnd::CRLF);
}

std::vector<std::string> GeneratedFilePaths(const std::string& metDir, const std::string& baseName)
{
    std::vector<std::string> paths;
    // Generate indexes the result by output number, so there must be one path per extension, in
    // array order.
    for (const char* ext : kGeneratedExtensions)
        paths.push_back(nivor::ResolvePathNoCase(nivor::JoinPath(metDir, baseName + ext)));
    return paths;
}

std::string GeneratorWaitText(const std::string& baseName)
{
    return "\nPLEASE WAIT\n\n3 new NIVOR98 files are being generated:\n\n" + baseName + ".BRK\n" + baseName +
           ".met\n" + baseName + ".sno";
}

bool RunWeatherGenerator(const WeatherGeneratorJob& job, const GeneratorRunner& runner, std::string& message)
{
    message.clear();
    // Outputs left by an earlier run would otherwise pass Generate's search for missing files as
    // if this run had written them.
    RemoveGeneratorFiles(job.workDir);
    const bool ok = Generate(job, runner, message);
    // Runs after a failure too, and only after Generate has finished copying from the work folder.
    RemoveGeneratorFiles(job.workDir);
    return ok;
}
