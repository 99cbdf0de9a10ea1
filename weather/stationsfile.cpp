/*
 * Reads a fixed-width station list into records and builds the paths where the list is found.
 * ReadStationsFile loads the bytes and passes them to ReadStationsText, which cuts each line by
 * character position and leaves out lines it cannot use while reading on.
 */
#include "weather/stationsfile.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"

namespace {

constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kStateAt = 41; // 0-based: characters 42-43
constexpr std::size_t kIdAt = 43;    // characters 44-47
constexpr std::size_t kIdWidth = 4;
constexpr std::size_t kDroppedMark = 3;

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\f\v") == std::string::npos; }

std::string TrimRight(std::string s)
{
    // When nothing but blanks is found the whole string is erased; otherwise the cut falls just
    // after the last other character.
    const std::size_t end = s.find_last_not_of(" \t\r\f\v");
    s.erase(end == std::string::npos ? 0 : end + 1);
    return s;
}

} // namespace

StationsReadResult ReadStationsText(const std::string& text, const std::string& name,
                                    std::vector<WeatherStation>& out)
{
    StationsReadResult result;
    result.opened = true;
    out.clear();
    const std::vector<std::string> lines = nivor::SplitLines(text);
    auto refuse = [&](std::size_t line, const std::string& what) {
        if (result.error.empty())
            result.error = name + ":" + std::to_string(line) + ": " + what;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsBlank(line))
            continue;
        // A line needs at least 44 characters, so both substr calls below start inside it. An
        // identifier cut short by the end of the line is still parsed from what is there.
        if (line.size() <= kIdAt) {
            refuse(i + 1, "the line ends before the station identifier (characters 44-47)");
            continue;
        }
        WeatherStation s;
        const std::string state = line.substr(kStateAt, 2);
        const std::string id = line.substr(kIdAt, kIdWidth);
        NumberStatus st = ParseInt(state, s.stateCode);
        if (st != NumberStatus::Ok) {
            refuse(i + 1, "state code: " + DescribeNumberProblem(st, state));
            continue;
        }
        st = ParseInt(id, s.id);
        if (st != NumberStatus::Ok) {
            refuse(i + 1, "station identifier: " + DescribeNumberProblem(st, id));
            continue;
        }
        const std::string full = TrimRight(line.substr(0, kNameWidth));
        if (full.empty())
            continue;
        // "AUSTIN WSO AIRPORT TX" has 21 characters after trimming, so the first 18 stay: "AUSTIN
        // WSO AIRPORT". A name of three characters or fewer becomes empty, yet its station is
        // kept.
        s.name = full.size() > kDroppedMark ? full.substr(0, full.size() - kDroppedMark) : std::string();
        s.line = static_cast<int>(i + 1);
        out.push_back(std::move(s));
    }
    return result;
}

StationsReadResult ReadStationsFile(const std::string& path, std::vector<WeatherStation>& out)
{
    out.clear();
    std::string text;
    // The default result has `opened` false, and `out` is already empty, so stations of an earlier
    // read do not linger.
    if (path.empty() || !nivor::ReadFileBytes(path, text).ok)
        return {};
    return ReadStationsText(text, nivor::PathName(path), out);
}

std::string MeteorologyDatabaseDir(const std::string& databaseDir)
{
    return nivor::ResolvePathNoCase(nivor::JoinPath(databaseDir, "Meteorology"));
}

std::string StationsFilePath(const std::string& databaseDir)
{
    return nivor::ResolvePathNoCase(nivor::JoinPath(MeteorologyDatabaseDir(databaseDir), "stations"));
}
