/*
 * Runs the simulation between reading one input file and publishing two result files. RunPoolInit
 * clears old results, parses and checks the input, and passes an open stream to SimulatePoolInit,
 * which writes a line per day and returns the final layer rows. Those rows are tested for finite
 * values before they are written. Both results stay under temporary names until everything has
 * succeeded, and each failure after the first file is opened goes through one clean-up lambda.
 */
#include "poolinitrun.h"

#include "poolinit/poolinitcheck.h"
#include "poolinit/poolinitmodel.h"
#include "poolinit/poolinitoutput.h"
#include "poolinit/poolinitstop.h"
#include "shared/fileio.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace poolinit {

namespace fs = std::filesystem;

namespace {

const char kInputName[] = "POOLINIT.DAT";
const char kNewIniName[] = "NEWINI.OUT";
const char kOmniName[] = "OMNI.OUT";
const char kTempSuffix[] = ".tmp";

bool ReadWholeFile(const fs::path& path, std::string& text)
{
    // Never waits on a FIFO, nor reads what is no regular file.
    return nivor::ReadFileBytes(path.string(), text).ok;
}

// Removes a file if it is there; false when it is there and stays.
[[nodiscard]] bool RemoveIfPresent(const fs::path& path)
{
    // The error from remove is ignored on purpose: a file that was never there is fine, and only
    // whether one is still there afterwards counts.
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

}  // namespace

std::vector<LayerState> SimulatePoolInit(const PoolInitInput& input, std::ostream& console,
                                         std::ostream* omni)
{
    PoolInitModel model(input, console);
    model.SetUp();
    model.DayZero();
    model.BuildUptakeTable();
    const long long last = model.LastDay();
    // With a last day below 1 the loop is skipped and the rows show the state after day 0. The
    // narrowing to int relies on the parser's bound on the day count.
    for (long long day = 1; day <= last; ++day) {
        const DayTotals totals = model.Day(static_cast<int>(day));
        if (omni)
            *omni << FormatOmniLine(day, totals);
    }
    std::vector<LayerState> rows;
    for (int i = 1; i <= input.layerCount; ++i) {
        LayerState Y = model.layer(i).Y;
        Y[6] = 0.0;
        rows.push_back(Y);
    }
    return rows;
}

// Besides the codes listed in the header, 6 is returned when a final state value is not finite.
int RunPoolInit(const std::string& folder, std::ostream& out, std::ostream& err)
{
    const fs::path dir(folder.empty() ? "." : folder);
    const fs::path inputPath = dir / kInputName;
    const fs::path newIniPath = dir / kNewIniName;
    const fs::path omniPath = dir / kOmniName;
    const fs::path newIniTemp = dir / (std::string(kNewIniName) + kTempSuffix);
    const fs::path omniTemp = dir / (std::string(kOmniName) + kTempSuffix);

    // A result left by an earlier run must not pass for this run's result.
    for (const fs::path& p : {newIniPath, omniPath, newIniTemp, omniTemp}) {
        if (!RemoveIfPresent(p)) {
            err << "poolinit: cannot remove the old " << p.filename().string() << '\n';
            return 1;
        }
    }

    std::string text;
    if (!ReadWholeFile(inputPath, text)) {
        err << "poolinit: cannot open " << kInputName << '\n';
        return 1;
    }
    PoolInitInput input;
    std::string error;
    if (!ParsePoolInitInput(text, kInputName, input, error)) {
        err << "poolinit: read error: " << error << '\n';
        return 2;
    }
    if (!CheckPoolInitInput(input, kInputName, error)) {
        err << "poolinit: " << error << '\n';
        return 2;
    }

    // A failed run leaves none of its files; one that stays is named.
    auto fail = [&](const std::string& message, int code) {
        err << message << '\n';
        // omniPath is in the list because it may already have been renamed into place when the
        // second rename fails. newIniPath is not, since its rename is the last step that can fail.
        for (const fs::path& p : {omniTemp, newIniTemp, omniPath})
            if (!RemoveIfPresent(p))
                err << "poolinit: cannot remove " << p.filename().string() << '\n';
        return code;
    };

    std::ofstream omni(omniTemp, std::ios::binary | std::ios::trunc);
    if (!omni)
        return fail(std::string("poolinit: cannot create ") + kOmniName, 1);

    std::vector<LayerState> rows;
    try {
        rows = SimulatePoolInit(input, out, &omni);
    } catch (const PoolInitStop& stop) {
        // Closed before the clean-up, because some platforms refuse to remove an open file.
        omni.close();
        std::string message = stop.what();
        // Only the two transfer share stops get the extra STOP line; other codes print the message
        // alone.
        if (stop.code() == 3 || stop.code() == 4)
            message += "\nSTOP " + std::to_string(stop.code());
        return fail(message, stop.code());
    }
    // Buffered lines may reach the disk only on closing, so the stream is tested after close; a
    // full disk would otherwise go unnoticed.
    omni.close();
    if (!omni)
        return fail(std::string("poolinit: cannot write ") + kOmniName, 1);
    // Rates far out of range overflow the pools; NaN rows would pass for a
    // result, so the run fails instead.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int k = 1; k <= 14; ++k)  // the values "NEWINI.OUT" holds
            if (!std::isfinite(rows[i][k]))
                return fail("poolinit: " + std::string(kInputName) + ": layer " + std::to_string(i + 1) +
                                ": value " + std::to_string(k) +
                                " did not stay finite; the rate constants are out of range",
                            6);

    // A failed open needs no test of its own: the stream's error state persists through the writes
    // and is caught after close.
    std::ofstream newIni(newIniTemp, std::ios::binary | std::ios::trunc);
    for (const LayerState& Y : rows)
        newIni << FormatNewIniLine(Y);
    newIni.close();
    if (!newIni)
        return fail(std::string("poolinit: cannot write ") + kNewIniName, 1);

    // "NEWINI.OUT" last: its presence marks a finished run.
    std::error_code ec;
    fs::rename(omniTemp, omniPath, ec);
    if (ec)
        return fail(std::string("poolinit: cannot write ") + kOmniName + ": " + ec.message(), 1);
    fs::rename(newIniTemp, newIniPath, ec);
    if (ec)
        return fail(std::string("poolinit: cannot write ") + kNewIniName + ": " + ec.message(), 1);
    out.flush();
    return 0;
}

}  // namespace poolinit
