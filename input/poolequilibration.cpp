/*
 * Builds the input text for poolinit, runs the program in a folder of its own and reads the pools
 * it leaves; a second reader takes the pools from an engine run. EquilibratePools drives the
 * sequence: format, write, run, read, remove the folder, with the first failure ending the chain
 * and filling the error text. Both readers parse into local arrays and copy into the CMasteri
 * record only when all the numbers are good, so a failure leaves the pools as they were. The
 * record is input and output at once: its old pools go into the text before new ones replace them.
 */
#include "input/poolequilibration.h"

#include "shared/backgroundjob.h"
#include "shared/checkednumbers.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/process.h"
#include "shared/programs.h"

#include <cstdio>
#include <locale>
#include <sstream>
#include <vector>

namespace nivor {

namespace {

const char kPoolInitName[] = "POOLINIT.DAT";
const char kNewIniName[] = "NEWINI.OUT";

// An empty folder gives the bare name, which is relative to the current directory. "/tmp/x" and
// "/tmp/x/" both lead to "/tmp/x/POOLINIT.DAT".
std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string Where(const std::string& name, std::size_t line)
{
    return name + ":" + std::to_string(line) + ": ";
}

// Fixed columns of a "NEWINI.OUT" line: (5F8.1,F5.1,3F11.1,5F9.3). The
// fields may touch, so they are cut by width rather than split at blanks.
const int kNewIniWidths[14] = {8, 8, 8, 8, 8, 5, 11, 11, 11, 9, 9, 9, 9, 9};

// Indices 5, 12 and 13 are slots 6, 13 and 14 counted from 1, which the pools grid does not show.
// Clearing them keeps values the user cannot see from entering the record.
void ZeroHiddenSlots(float row[14])
{
    row[5] = 0.0f;
    row[12] = 0.0f;
    row[13] = 0.0f;
}

} // namespace

std::string FormatPoolInitFile(const CMasterp& p, const CMasteri& initial, const PoolEquilibriumAnswers& a,
                               int startDayOfYear, int horizons)
{
    std::ostringstream s;
    // The classic locale fixes the decimal point and leaves out digit grouping, whatever the
    // program's global locale is.
    s.imbue(std::locale::classic());
    // Writes n numbers on one line with two blanks between them; lastSeparator adds two more at
    // the end. The stream keeps its default six significant digits, so 0.123456789 is written as
    // 0.123457.
    auto values = [&](const float* v, int n, bool lastSeparator) {
        for (int i = 0; i < n; ++i) {
            s << v[i];
            if (i + 1 < n || lastSeparator)
                s << "  ";
        }
        s << "\n";
    };
    s << "= OM TRANSFORMATION DISTRIBUTION CONSTANTS\n";
    const float transfers[6] = {p.r14, p.r23, p.r34, p.r43, p.r45, p.r53};
    values(transfers, 6, false);
    s << "= MISC CONSTANTS\n";
    const float misc[8] = {p.o2lim, p.effmax, p.effni, p.effden, p.denc, p.rpop[0], p.rpop[1], p.rpop[2]};
    values(misc, 8, false);
    s << "= REACTION RATE CONSTANT A VALUES\n";
    const float rates[4] = {p.adcay, p.anit, p.adenit, p.aurea};
    values(rates, 4, true);
    s << "= INDIVIDUAL OM DECAY A VALUES\n";
    values(p.adcayv, 5, true);
    s << "= DEATH EQUATION A VALUES\n";
    values(p.adeath, 3, true);
    s << "= KP VALUES\n";
    values(p.xkp, 3, true);
    s << "= C:N RATIOS\n";
    values(p.cn, 9, true);
    s << "= DRIVING VARIABLES\n";
    // Hemisphere and wet cycle index are held from 0 but written from 1: northern 0 becomes 1, and
    // index 2 becomes 3 cycles.
    s << a.minAirTemperature << "  " << a.maxAirTemperature << "  " << a.hemisphere + 1 << "  " << a.uptakeStartDay
      << "  " << a.uptakeLength << "  " << a.seasonalNUptake << "  " << a.wetCycleIndex + 1 << "  "
      << a.firstWetCyclePhase << "  " << a.incorporatedResidueMass << "  " << a.incorporatedResidueCN << "  "
      << a.tillageDay << "  " << startDayOfYear << "  " << a.equilibriumYears << "  \n";
    s << "= Soil physical description / horizon\n" << horizons << "\n";
    for (int i = 0; i < horizons; ++i) {
        // horthk holds the depth of each horizon's lower edge, so a thickness is the difference
        // from the one above. Depths of 15 and 40 give thicknesses of 15 and 25; the first horizon
        // starts at the surface.
        const float thickness = i == 0 ? p.horthk[0] : p.horthk[i] - p.horthk[i - 1];
        // The order of these seven values is the file's column order. The layer answers have ten
        // entries, so horizons must not exceed 10.
        const float layer[7] = {p.horthk[i],           thickness,
                                p.soilpp[i][2],        p.soilpp[i][1],
                                a.layerRootFraction[i], a.layerSaturatedWater[i],
                                a.layerWiltingWater[i]};
        values(layer, 7, true);
    }
    s << "= Soil initial nutrient profile\n";
    // Only the first nine slots of a row are written, although fourteen are read back after the
    // run.
    for (int i = 0; i < horizons; ++i)
        values(initial.initialPools[i], 9, true);
    return s.str();
}

bool WritePoolInitFile(const std::string& folder, const std::string& text, std::string& error)
{
    const FileResult r = WriteFileAtomic(Join(folder, kPoolInitName), text);
    if (!r.ok)
        error = "Could not write " + std::string(kPoolInitName) + ": " + r.error;
    return r.ok;
}

bool RunPoolInitialiser(const std::string& exeDir, const std::string& folder, std::string& error,
                        const PoolWait& wait, const std::atomic<bool>* stop)
{
    ProcessSpec spec;
    spec.program = ProgramPath(exeDir, "poolinit.exe");
    spec.workDir = folder;
    spec.out = StreamTarget::Pipe;  // what it says goes into the message
    // Sending stderr to the same place as stdout puts both in r.output, so the failure message
    // below can quote either.
    spec.err = StreamTarget::Stdout;
    RunResult r;
    if (wait) {
        // The run (and the draining of its pipe) goes on beside the caller,
        // which only looks whether it has ended.
        BackgroundJob<RunResult> running;
        // The job uses spec by reference, so spec must stay alive until Take has fetched the
        // result. The wait callback should return only after its step has reported the end.
        running.Start([&spec, stop] { return RunAndWait(spec, -1, {}, stop); });
        wait([&running](int stepMs) { return running.WaitFor(stepMs); });
        r = running.Take();
    } else {
        r = RunAndWait(spec, -1, {}, stop);
    }
    // Tested before the exit status, because a run ended by Cancel may also look like a failed one
    // and should be reported as a cancel.
    if (r.cancelled) {
        error = "The nutrient equilibrium routine was stopped by Cancel.";
        return false;
    }
    if (!r.started) {
        error = "Could not start NUTRIENT EQUILIBRIUM ROUTINE !!!!!\n" + r.message;
        return false;
    }
    if (!r.status.exited || r.status.code != 0) {
        error = "The nutrient equilibrium routine failed: " + DescribeExit(spec.program, r.status);
        // poolinit warns on every day it nears a limit; its reason for
        // stopping comes last, and a box of a thousand lines shows none.
        const std::vector<std::string> said = SplitLines(r.output);
        const std::size_t keep = 4;
        if (said.size() > keep)
            error += "\n...";
        for (std::size_t i = said.size() > keep ? said.size() - keep : 0; i < said.size(); ++i)
            error += "\n" + said[i];
        return false;
    }
    return true;
}

bool ReadNewInitialPools(const std::string& text, const std::string& name, int horizons, CMasteri& initial,
                         std::string& error)
{
    const std::vector<std::string> lines = SplitLines(text);
    // Staging area for ten horizons, the most this function can take; the record is not touched
    // until the loops below have read all of it.
    float rows[10][14] = {};
    for (int r = 0; r < horizons; ++r) {
        if (static_cast<std::size_t>(r) >= lines.size()) {
            error = Where(name, lines.size() + 1) + "expected " + std::to_string(horizons) +
                    " horizon lines, found " + std::to_string(lines.size());
            return false;
        }
        const std::string& line = lines[r];
        std::size_t pos = 0;
        for (int k = 0; k < 14; ++k) {
            const int w = kNewIniWidths[k];
            // The widths add up to 123, so a shorter line is refused even if only the end of its
            // last field is gone. Value 7, for example, is cut from character positions 46 to 56.
            if (pos + w > line.size()) {
                error = Where(name, r + 1) + "the line ends before value " + std::to_string(k + 1);
                return false;
            }
            const std::string field = line.substr(pos, w);
            pos += w;
            const NumberStatus st = ParseFloat(field, rows[r][k]);
            if (st != NumberStatus::Ok) {
                error = Where(name, r + 1) + "value " + std::to_string(k + 1) + ": " +
                        DescribeNumberProblem(st, field);
                return false;
            }
        }
    }
    // From here on nothing can fail. Rows beyond the given horizons keep their old pools.
    for (int r = 0; r < horizons; ++r) {
        for (int k = 0; k < 14; ++k)
            initial.initialPools[r][k] = rows[r][k];
        ZeroHiddenSlots(initial.initialPools[r]);
    }
    return true;
}

bool ReadPreviousRunPools(const std::string& text, const std::string& name, int horizons, CMasteri& initial,
                          std::string& error)
{
    const std::vector<std::string> lines = SplitLines(text);
    std::size_t at = 0;
    while (at < lines.size() && !lines[at].empty() && lines[at][0] == '=')
        ++at;
    // Skips a fixed block after the heading lines. With 2 heading lines and 3 horizons, at goes
    // from 2 to 32, so the numbers start on the 33rd line. A short file puts at past the end, and
    // the count below reports 0 values.
    at += 1 + static_cast<std::size_t>(horizons) + 26;
    // The numbers, 18 a horizon, over as many lines as they take.
    struct Word {
        std::string text;
        std::size_t line;
    };
    std::vector<Word> words;
    const std::size_t needed = 18 * static_cast<std::size_t>(horizons);
    // Line breaks carry no meaning here: words are gathered until there are enough, and later ones
    // are ignored. Each keeps its line number for the error message.
    for (; at < lines.size() && words.size() < needed; ++at) {
        std::istringstream in(lines[at]);
        for (std::string w; words.size() < needed && in >> w;)
            words.push_back({w, at + 1});
    }
    if (words.size() < needed) {
        error = Where(name, lines.size()) + "the file ends after " + std::to_string(words.size()) + " of the " +
                std::to_string(needed) + " values of the horizons";
        return false;
    }
    float pools[10][14] = {};
    float phosphorus[10][4] = {};
    for (std::size_t i = 0; i < needed; ++i) {
        float v = 0;
        const NumberStatus st = ParseFloat(words[i].text, v);
        if (st != NumberStatus::Ok) {
            error = Where(name, words[i].line) + DescribeNumberProblem(st, words[i].text);
            return false;
        }
        // The words run horizon by horizon. Word 34 gives r = 1 and k = 16, which is the third
        // phosphorus value of the second horizon.
        const std::size_t r = i / 18, k = i % 18;
        if (k < 14)
            pools[r][k] = v;
        else
            phosphorus[r][k - 14] = v;
    }
    for (int r = 0; r < horizons; ++r) {
        for (int k = 0; k < 14; ++k)
            initial.initialPools[r][k] = pools[r][k];
        ZeroHiddenSlots(initial.initialPools[r]);
        for (int k = 0; k < 4; ++k)
            initial.initialPhosphorusPools[r][k] = phosphorus[r][k];
    }
    return true;
}

bool EquilibratePools(const std::string& exeDir, const CMasterp& site, const PoolEquilibriumAnswers& answers,
                      int startDayOfYear, int horizons, CMasteri& initial, std::string& error, const PoolWait& wait,
                      const std::atomic<bool>* stop)
{
    // A folder nobody else writes in: nothing of an earlier run, or of the
    // user's, can pass for this run's output, and nothing there is the user's.
    const std::string folder = MakeTemporaryFolder("nivor-poolinit-");
    if (folder.empty()) {
        error = "The nutrient equilibrium routine was not run: no work folder could be made in the system's "
                "temporary folder.\nFree space there (or set TMPDIR to a folder you can write), then try again.";
        return false;
    }
    // The && keeps poolinit from starting when its input could not be written.
    bool ok = WritePoolInitFile(folder, FormatPoolInitFile(site, initial, answers, startDayOfYear, horizons), error) &&
              RunPoolInitialiser(exeDir, folder, error, wait, stop);
    if (ok) {
        std::string text;
        const std::string path = Join(folder, kNewIniName);
        // A zero exit alone is not enough; the output file must also exist and parse before the
        // run counts as a success.
        const FileResult r = ReadFileBytes(path, text);
        if (!r.ok) {
            error = "The nutrient equilibrium routine left no " + std::string(kNewIniName) + ": " + r.error;
            ok = false;
        } else {
            ok = ReadNewInitialPools(text, kNewIniName, horizons, initial, error);
        }
    }
    // What stays of a work folder in the temporary folder harms nobody.
    (void)DeleteFolderTree(folder);
    return ok;
}

} // namespace nivor
