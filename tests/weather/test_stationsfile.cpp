// The weather generator's station list: fixed columns, names shown without
// their region mark, refused lines named by file and line while the others
// are kept; and the list the database ships.

#include "weather/stationsfile.h"
#include "weather/weathergenerator.h"
#include "standins/weathergen/geninput.h"

#include "shared/fileio.h"
#include "weather/fuzz/stationsfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// name in 1-40, blank, state in 42-43, identifier in 44-47
std::string Line(const std::string& name, const std::string& state, const std::string& id, const std::string& rest = "")
{
    std::string l = name;
    l.resize(40, ' ');
    return l + " " + state + id + rest;
}

} // namespace

TEST(StationsFile, FixedColumnsGiveNameStateAndIdentifier)
{
    const std::string text = Line("AUSTIN WSO AIRPORT TX", "41", " 428", "  30.2 -97.7") + "\r\n" + "\r\n" +
                             Line("ST PAUL MN", "21", "7294") + "\n" + Line("   ", "41", "   1") + "\n" +
                             Line("AB", " 1", "  12");
    std::vector<WeatherStation> s;
    const StationsReadResult r = ReadStationsText(text, "stations", s);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(s.size(), 3u); // the blank line and the nameless station are left out
    EXPECT_EQ(s[0].name, "AUSTIN WSO AIRPORT");
    EXPECT_EQ(s[0].stateCode, 41);
    EXPECT_EQ(s[0].id, 428);
    EXPECT_EQ(s[0].line, 1);
    EXPECT_EQ(s[1].name, "ST PAUL");
    EXPECT_EQ(s[1].stateCode, 21);
    EXPECT_EQ(s[1].id, 7294);
    EXPECT_EQ(s[2].name, "");    // too short to lose a mark: nothing is left
    EXPECT_EQ(s[2].stateCode, 1);
}

TEST(StationsFile, BadLinesAreNamedAndTheOthersKept)
{
    struct Case {
        std::string badLine;
        std::string error;
    } cases[] = {
        {Line("SHORT XX", "41", ""), "stations:2: the line ends before the station identifier (characters 44-47)"},
        {Line("NO STATE XX", "TX", " 428"), "stations:2: state code: expected a number"},
        {Line("NO ID XX", "41", "  ab"), "stations:2: station identifier: expected a number"},
        {Line("BLANK ID XX", "41", "    "), "stations:2: station identifier: expected a number"},
    };
    for (const Case& c : cases) {
        std::vector<WeatherStation> s;
        const std::string text = Line("GOOD ONE TX", "41", "  10") + "\n" + c.badLine + "\n" +
                                 Line("GOOD TWO TX", "41", "  20") + "\n";
        const StationsReadResult r = ReadStationsText(text, "stations", s);
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        ASSERT_EQ(s.size(), 2u) << c.badLine;
        EXPECT_EQ(s[1].id, 20);
    }
}

TEST(StationsFile, AMissingFileIsNotOpened)
{
    std::vector<WeatherStation> s = {WeatherStation{}};
    EXPECT_FALSE(ReadStationsFile("/nonexistent/stations", s).opened);
    EXPECT_TRUE(s.empty());
}

// Every state of the dialog has a station, and the generator has the
// parameters of every station listed.
TEST(StationsFile, TheDatabaseListsAStationForEveryStateWithItsParameters)
{
    const std::string db = std::string(NIVOR_SOURCE_DIR) + "/data";
    std::vector<WeatherStation> stations;
    const StationsReadResult r = ReadStationsFile(StationsFilePath(db), stations);
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.error, "");
    std::string text;
    ASSERT_TRUE(nivor::ReadFileBytes(MeteorologyDatabaseDir(db) + "/zepparam.dat", text).ok);
    std::vector<weathergen::StationParams> params;
    ASSERT_EQ(weathergen::ReadStationParams(text, "zepparam.dat", params), "");
    std::set<std::pair<int, int>> known;
    for (const auto& p : params)
        known.insert({p.stateCode, p.id});
    std::set<int> states;
    for (const WeatherStation& s : stations) {
        states.insert(s.stateCode);
        EXPECT_TRUE(known.count({s.stateCode, s.id})) << s.name;
        EXPECT_FALSE(s.name.empty());
    }
    for (const GeneratorState& st : GeneratorStates())
        EXPECT_TRUE(states.count(st.code)) << st.name;
}

TEST(StationsCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("weather/stationscorpus", weatherfuzz::CheckStationsReader);
}
