/*
 * Feeds legacy folders (a "nivor.dat" and a "qvinit.dat") to the importer and compares the
 * resulting records, messages and files with values written down here or in the expected records.
 * Tests of a single section take the keyword fixture from LegacyFolder, swap a piece of its text
 * in memory, write both files to a temporary folder and read them into LegacyRecords. Tests of
 * images, removed grids and failed imports call ImportLegacyFolder instead, which also writes to a
 * scenario folder. Edits have to come before Write, since it saves the text as it stands at that
 * moment. Folders are built anew for each test or table row, so no edit carries over to the next.
 */
#include "oldfeed/legacyimport.h"

#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/engineinputwriter.h"
#include "shared/store.h"

#include "expected_records.h"
#include "record_compare.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using oldfeed::ImportLegacyFolder;
using oldfeed::ImportResult;
using oldfeed::LegacyRecords;
using oldfeed::ReadLegacyFolder;

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a missing fixture shows up later, when Replace does not find its text.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Fixture(const std::string& relative)
{
    return ReadAll(TestDataPath("oldfeed/" + relative));
}

// A legacy folder in a fresh temporary folder, from the keyword fixture with
// one text replaced in "nivor.dat" (or in "qvinit.dat").
struct LegacyFolder {
    // The folder lasts as long as this object, so a test must keep the LegacyFolder alive while it
    // uses the path that Write returns.
    TempDir dir;
    std::string main = Fixture("keyword/nivor.dat");
    std::string init = Fixture("keyword/qvinit.dat");

    // Returns the object so that edits can be chained. A later edit searches the text already
    // changed by the earlier ones.
    LegacyFolder& ReplaceMain(const std::string& from, const std::string& to)
    {
        Replace(main, from, to);
        return *this;
    }
    LegacyFolder& ReplaceInit(const std::string& from, const std::string& to)
    {
        Replace(init, from, to);
        return *this;
    }
    // Saves both texts under their lower-case names and returns the folder to import. Edits made
    // afterwards reach the disk only through another Write.
    const std::string& Write()
    {
        dir.write("nivor.dat", main);
        dir.write("qvinit.dat", init);
        return dir.path();
    }
    // Changes the first match only, so the searched text must be long enough to hit the intended
    // line. This is a void function of its own because ASSERT_NE can only be used in one. A failed
    // assertion leaves just this function: the test is marked as failed but runs on with the text
    // unchanged.
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

// Writes the folder as edited so far and reads it into memory; no scenario folder takes part.
ImportResult Read(LegacyFolder& folder, LegacyRecords& out)
{
    return ReadLegacyFolder(folder.Write(), out);
}

} // namespace

// --- Whole folders, compared field by field -----------------------------------------------

TEST(LegacyImport, KeywordFolderGivesTheExpectedRecords)
{
    LegacyRecords r;
    const ImportResult res = ReadLegacyFolder(TestDataPath("oldfeed/keyword"), r);
    // Stops here on a failed read, because comparing records after it would only bury the message
    // under word differences.
    ASSERT_TRUE(res.ok) << res.message;
    ExpectSameRecord(ExpectedKeywordP(), r.masterp, "CMasterp");
    ExpectSameRecord(*ExpectedKeywordM(), *r.masterm, "CMasterm");
    ExpectSameRecord(ExpectedKeywordI(), r.masteri, "CMasteri");
    EXPECT_EQ(r.info.pesticideCountRead, 1);
    EXPECT_TRUE(r.info.gridFilesToRemove.empty()); // the keyword layout removes no grid
}

TEST(LegacyImport, NumericFolderWithUpperCaseNamesGivesTheExpectedRecords)
{
    LegacyRecords r;
    const ImportResult res = ReadLegacyFolder(TestDataPath("oldfeed/numeric"), r);
    ASSERT_TRUE(res.ok) << res.message;
    ExpectSameRecord(ExpectedNumericP(), r.masterp, "CMasterp");
    ExpectSameRecord(*ExpectedNumericM(), *r.masterm, "CMasterm");
    ExpectSameRecord(ExpectedNumericI(), r.masteri, "CMasteri");
    // Comparing whole vectors checks the order of the names as well as the names.
    EXPECT_EQ(r.info.gridFilesToRemove, (std::vector<std::string>{"ITDeficit.ss2", "IT3Opt.ss2"}));
}

TEST(LegacyImport, WritesTheThreeImagesAndRemovesTheReplacedGrids)
{
    TempDir scenario;
    // Of the two grids this layout replaces, only "ITDeficit.ss2" exists at first. The first
    // import must still succeed, so an absent "IT3Opt.ss2" is not an error.
    scenario.write("ITDeficit.ss2", "old grid");
    scenario.write("itinterval.ss2", "kept: no rule uses it");
    scenario.write("qvzzzz.003", "untouched");
    const ImportResult res = ImportLegacyFolder(TestDataPath("oldfeed/numeric"), scenario.path());
    ASSERT_TRUE(res.ok) << res.message;

    CMasterp p;
    CMasteri i;
    auto m = std::make_unique<CMasterm>();
    // The images are raw records, so each file must be exactly as long as its class: .000 for
    // CMasterp, .001 for CMasteri and .002 for CMasterm. A wrong length ends the test before
    // anything is loaded.
    ASSERT_EQ(scenario.read("qvzzzz.000").size(), sizeof(CMasterp));
    ASSERT_EQ(scenario.read("qvzzzz.001").size(), sizeof(CMasteri));
    ASSERT_EQ(scenario.read("qvzzzz.002").size(), sizeof(CMasterm));
    ASSERT_TRUE(LoadStore(p, scenario.path()).ok);
    ASSERT_TRUE(LoadStore(i, scenario.path()).ok);
    ASSERT_TRUE(LoadStore(*m, scenario.path()).ok);
    ExpectSameRecord(ExpectedNumericP(), p, "CMasterp");
    ExpectSameRecord(ExpectedNumericI(), i, "CMasteri");
    ExpectSameRecord(*ExpectedNumericM(), *m, "CMasterm");
    EXPECT_FALSE(fs::exists(scenario.file("ITDeficit.ss2")));
    EXPECT_TRUE(fs::exists(scenario.file("itinterval.ss2")));
    EXPECT_EQ(scenario.read("qvzzzz.003"), "untouched");

    // A replaced grid that stays is no success: the import names it.
    fs::create_directories(scenario.file("IT3Opt.ss2"));
    // The second import runs over the images of the first. Only the folder standing in place of
    // the grid is new, so the failure must come from the removal step.
    const ImportResult stuck = ImportLegacyFolder(TestDataPath("oldfeed/numeric"), scenario.path());
    EXPECT_FALSE(stuck.ok);
    EXPECT_NE(stuck.message.find("a grid of the older layout could not be removed:\n" + scenario.file("IT3Opt.ss2") +
                                 ": is a folder"),
              std::string::npos)
        << stuck.message;
}

TEST(LegacyImport, LegacyFilesAreNeverChanged)
{
    LegacyFolder folder;
    // The added blanks, tab and carriage return give the reader something to trim. If it tidied
    // the source file in place, the byte comparison below would show it.
    folder.ReplaceMain("1.5 250.0 0.1 0.7 0.02\n", "1.5 250.0 0.1 0.7 0.02  \t \r\n");
    const std::string dir = folder.Write();
    const std::string mainBefore = folder.dir.read("nivor.dat");
    const std::string initBefore = folder.dir.read("qvinit.dat");
    TempDir scenario;
    ASSERT_TRUE(ImportLegacyFolder(dir, scenario.path()).ok);
    EXPECT_EQ(folder.dir.read("nivor.dat"), mainBefore);
    EXPECT_EQ(folder.dir.read("qvinit.dat"), initBefore);
    // No trimmed copy is left beside them either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(LegacyImport, ImportingTwiceGivesTheSameImages)
{
    TempDir scenario;
    ASSERT_TRUE(ImportLegacyFolder(TestDataPath("oldfeed/keyword"), scenario.path()).ok);
    // Joins the raw bytes of the three images. Unlike a comparison of chosen fields, this also
    // catches bytes that were never set and differ from run to run.
    const std::string first = scenario.read("qvzzzz.000") + scenario.read("qvzzzz.001") + scenario.read("qvzzzz.002");
    ASSERT_TRUE(ImportLegacyFolder(TestDataPath("oldfeed/keyword"), scenario.path()).ok);
    EXPECT_EQ(scenario.read("qvzzzz.000") + scenario.read("qvzzzz.001") + scenario.read("qvzzzz.002"), first);
}

// --- Sections: optional tokens, fixes and defaults ---------------------------------------------

TEST(LegacyImport, SiteLineOptionalTokens)
{
    // Five values are required; the sixth to eighth are longitude, climate zone and CO2, filled
    // from the left. With "-1.2 3" added, longitude and zone come from the line while CO2 keeps
    // its default of 330.
    struct Case {
        const char* line;
        float xlong;
        int zone;
        int co2;
    } cases[] = {
        {"1.5 250.0 0.1 0.7 0.02\n", 1.815142f, 2, 330},
        {"1.5 250.0 0.1 0.7 0.02 -1.2 3\n", -1.2f, 3, 330},
        {"1.5 250.0 0.1 0.7 0.02 -1.2 3 380\n", -1.2f, 3, 380},
    };
    for (const Case& c : cases) {
        // A new folder for each row: the fixture line replaced below would no longer be found in a
        // text that an earlier row had changed.
        LegacyFolder folder;
        folder.ReplaceMain("1.5 250.0 0.1 0.7 0.02\n", c.line);
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok) << c.line;
        EXPECT_EQ(r.masterp.longitude, c.xlong) << c.line;
        EXPECT_EQ(r.masterp.climateZone, c.zone) << c.line;
        EXPECT_EQ(r.masterp.co2, c.co2) << c.line;
    }
}

TEST(LegacyImport, EnergyBalanceLineEndingAfterTheChainTakesDefaults)
{
    // Seven values only: every optional value takes its default, the plastic
    // transmissivity 1.0 included.
    LegacyFolder folder;
    folder.ReplaceMain("0.2 0.15 0.25 0.3 2.0 0.6 0.8 1 0 1 40 2 0.1 0.9 0.8 0.7 0.6 0.5\n",
                       "0.2 0.15 0.25 0.3 2.0 0.6 0.8\n");
    LegacyRecords r;
    ASSERT_TRUE(Read(folder, r).ok);
    const CMasterp& p = r.masterp;
    EXPECT_EQ(p.soilResistance, 37);
    EXPECT_EQ(p.plasticProps[0], 1.0f);
    EXPECT_EQ(p.plasticProps[4], 1.0f);
    // The f suffix matters in these exact comparisons: 0.4 has no exact binary form, so a float
    // field would not equal the double 0.4.
    EXPECT_EQ(p.kcInitial, 0.4f);
    EXPECT_EQ(p.plasticProp6, 0.0f);
    EXPECT_EQ(p.plasticProp7, 1.0f);
}

TEST(LegacyImport, CropLineTokenCounts)
{
    // Ten values: no water-stress index and no canopy values, phosphorus
    // defaults; eleven: the canopy defaults.
    LegacyFolder folder;
    // Only the second crop is shortened; the first keeps its ten values, so one read covers both
    // lengths. The closing 0.4 is the eleventh value and lands in wsi[1]. The dropped 2.0 8.0
    // -150.0 6.0 90000.0 all differ from the canopy defaults, so leftover fixture values could not
    // pass.
    folder.ReplaceMain("1.6 110.0 0.8 1.1 1.5 2.0 8.0 -150.0 6.0 90000.0\n", "1.6 110.0 0.8 1.1 0.4\n");
    LegacyRecords r;
    ASSERT_TRUE(Read(folder, r).ok);
    const CMasterm& m = *r.masterm;
    EXPECT_EQ(m.wsi[0], 0.0f);
    EXPECT_EQ(m.cropCanopyParams[0][0], 0.0f);
    EXPECT_EQ(m.cropPhosphorusParams[0][0], 0.024f);
    EXPECT_EQ(m.wsi[1], 0.4f);
    // The canopy array is indexed by parameter first and crop second, so the loop walks down the
    // column of crop 1.
    const float canopy[5] = {1.0f, 7.0f, -100.0f, 5.0f, 100000.0f};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(m.cropCanopyParams[row][1], canopy[row]) << row;
}

TEST(LegacyImport, CropNamesOfPearlMillet)
{
    // Only "millet" as a whole word becomes "millet-prl". A name that already has the longer form
    // is not extended twice, and "milletx" stays as it is. Blanks between the number and the name
    // are dropped.
    struct Case {
        const char* line;
        const char* name;
    } cases[] = {
        {"  15millet pearl", "millet-prl pearl"},
        {"  15millet-prl pearl", "millet-prl pearl"},
        {"  15milletx", "milletx"},
        {"  15  a crop name far longer than thirty-two characters  ", "a crop name far longer than thirt"},
    };
    for (const Case& c : cases) {
        LegacyFolder folder;
        folder.ReplaceMain("  15millet pearl", c.line);
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok) << c.line;
        // The record keeps 32 characters of a name. The last expected text has 33, so substr cuts
        // it to end in "thir"; the shorter names pass through whole.
        EXPECT_EQ(RecordText(r.masterm->cropName[1]), std::string(c.name).substr(0, 32)) << c.line;
    }
}

TEST(LegacyImport, PlantingDefaultsAndHarvestDates)
{
    LegacyFolder folder;
    // Nine values with a ninth of 0; a harvest day of year after the planting.
    folder.ReplaceMain("1 1 5 95 76.0 5 80000.0\n3 0.9 6 0.5 20 0", "1 1 5 95 76.0 5 80000.0 2 0\n3 0.9 6 0.5 200 0");
    LegacyRecords r;
    ASSERT_TRUE(Read(folder, r).ok);
    const CMasterm& m = *r.masterm;
    EXPECT_EQ(m.plform[0], 2);
    // The ninth value of 0 counts as not given, so both transplant fields hold -99 rather than 0.
    EXPECT_EQ(m.transplantMaterial[0], -99.0f);
    EXPECT_EQ(m.emergenceDays[0], -99);
    // Day 200 of 1995: January to June have 181 days, which leaves 19 July. The planting on 1 May
    // is day 121, so the harvest falls later in the same year. The three entries are day, month
    // and year.
    EXPECT_EQ(m.ihday[0][0], 19); // 19 July 1995
    EXPECT_EQ(m.ihday[0][1], 7);
    EXPECT_EQ(m.ihday[0][2], 1995);
}

TEST(LegacyImport, ShortPesticideLinePicksTheCodeField)
{
    // The rows sit on the edges of the ranges: up to 3 goes to ipcode, 4 to 6 to ipcode2, 7 to 10
    // to ipcode3, and 11 or more to ipcode4. The negative row uses -2 because -1 marks an unused
    // field and could not be told apart from it.
    struct Case {
        int code;
        int field; // 0: ipcode ... 3: ipcode4
    } cases[] = {{-2, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {10, 2}, {11, 3}, {40, 3}};
    for (const Case& c : cases) {
        LegacyFolder folder;
        folder.ReplaceMain("215.7 2.5e-9 1 8 0.3", "215.7 2.5e-9 1 " + std::to_string(c.code) + " 0.3");
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok);
        // Gathers the four fields so that the loop can check both the chosen one and the three
        // that must stay at -1.
        const int32_t codes[4] = {r.masterp.ipcode[0], r.masterp.ipcode2[0], r.masterp.ipcode3[0],
                                  r.masterp.ipcode4[0]};
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(codes[f], f == c.field ? c.code : -1) << "code " << c.code << " field " << f;
    }
}

TEST(LegacyImport, KineticDesorptionRateBecomesAHalfLife)
{
    // A rate between 0 and 1 is turned into ln 2 divided by the rate: 0.5 gives about 1.386. From
    // 1.0 upwards the value is kept as read, and 0 stays 0, so there is no division by zero.
    struct Case {
        const char* rk2;
        float expected;
    } cases[] = {{"0.5", 0.693147181f / 0.5f}, {"1.0", 1.0f}, {"2.0", 2.0f}, {"0.0", 0.0f}};
    for (const Case& c : cases) {
        LegacyFolder folder;
        folder.ReplaceMain("7.5 0.3 0.5 0.01", std::string("7.5 0.3 ") + c.rk2 + " 0.01");
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok);
        EXPECT_EQ(r.masterp.rk2[0], c.expected) << c.rk2;
    }
    // Checks the table, not the reader: the expected value above is a formula, and this ties it to
    // a written number.
    EXPECT_NEAR(0.693147181f / 0.5f, 1.386294f, 1e-6);
}

TEST(LegacyImport, WormDecompositionConstant)
{
    // Zero and values above 0.01 give way to 0.0004. The limit itself is still accepted, as the
    // 0.01 row shows, and so is 0.005.
    struct Case {
        const char* worm;
        float expected;
    } cases[] = {{"0.02", 0.0004f}, {"0", 0.0004f}, {"0.005", 0.005f}, {"0.01", 0.01f}};
    for (const Case& c : cases) {
        LegacyFolder folder;
        folder.ReplaceMain("10 20 30 40 0.005", std::string("10 20 30 40 ") + c.worm);
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok);
        EXPECT_EQ(r.masterp.worm, c.expected) << c.worm;
    }
}

TEST(LegacyImport, TextureClassSuppliesMissingHydraulicValues)
{
    // Horizon 1 with conductivity, saturated and 15-bar water content and
    // lateral conductivity all 0 in the file.
    struct Case {
        // The three fractions on the texture line choose the class whose table row fills the gaps.
        // Fractions that fit no class still give usable values, from the last row.
        const char* texture;
        float ks;
        float thetaS;
        float theta15;
    } cases[] = {
        {"0.90 0.05 0.05\n", 21.0f, 0.437f, 0.0245f}, // sand
        {"0.0 0.0 0.0\n", 0.68f, 0.501f, 0.1362f},    // no class: the table's last row
    };
    for (const Case& c : cases) {
        LegacyFolder folder;
        folder.ReplaceMain("0.40 0.40 0.20\n", c.texture);
        // Sets 1.32, 0.463 and 0.1164 to 0; they are read into soilhp[0][3], [5] and [8]. A zero
        // there means missing, not a measured value.
        folder.ReplaceMain("1 11.15 0.22 2.66 1.32 0.027 0.463\n0.30 0.0 0.1164",
                           "1 11.15 0.22 2.66 0.0 0.027 0.0\n0.30 0.0 0.0");
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok);
        EXPECT_EQ(r.masterp.soilhp[0][3], c.ks) << c.texture;
        EXPECT_EQ(r.masterp.soilhp[0][5], c.thetaS) << c.texture;
        EXPECT_EQ(r.masterp.soilhp[0][8], c.theta15) << c.texture;
        // The missing lateral conductivity takes the same figure as the conductivity filled in
        // above, not one of its own.
        EXPECT_EQ(r.masterp.clat[0], c.ks) << c.texture;
        // Values the file gives are kept.
        EXPECT_EQ(r.masterp.soilhp[1][3], 0.06f) << c.texture;
    }
}

TEST(LegacyImport, FieldCapacityPoint)
{
    // The flag is 1 only when the first water content is 0 and the second is not. With both given
    // the first wins, and with neither the flag stays 0. Both flag fields of the second horizon
    // follow this rule.
    struct Case {
        const char* wc333;
        const char* wc100;
        int flag;
    } cases[] = {{"0.3", "0.0", 0}, {"0.0", "0.3", 1}, {"0.0", "0.0", 0}, {"0.3", "0.3", 0}};
    for (const Case& c : cases) {
        LegacyFolder folder;
        folder.ReplaceMain("0.0 0.35 0.2655 37.3", std::string(c.wc333) + " " + c.wc100 + " 0.2655 37.3");
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok);
        EXPECT_EQ(r.masterp.minInputWcAt10kPa[1], c.flag) << c.wc333 << " " << c.wc100;
        EXPECT_EQ(r.masterp.fullBcWcAt10kPa[1], c.flag) << c.wc333 << " " << c.wc100;
    }
}

// --- Pesticide clean-up ----------------------------------------------------------------------

TEST(LegacyImport, NoPesticideApplicationsResetEveryPesticideSlot)
{
    // The two texts reach the same state in different ways: a count of 0, and two lines of which
    // neither counts as an application.
    for (const char* applications : {"0\n", "2\n1 0 1 10 1 1.0 0.1\n1 1 1 10 1 1.0 0.1\n"}) {
        LegacyFolder folder;
        folder.ReplaceMain("2\n1 1 5 1 5 96 1 2.0 0.1\n1 1 2 10 3 1.5 0.2\n", applications);
        LegacyRecords r;
        ASSERT_TRUE(Read(folder, r).ok) << applications;
        const CMasterp& p = r.masterp;
        EXPECT_EQ(p.npest, 0);
        EXPECT_EQ(RecordText(p.pestName[0]), "");
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(p.xmw[s], 0.0f);
            EXPECT_EQ(p.halfbd[s], 0.0f);
            EXPECT_EQ(p.halfssa[s], 0.0f);
            // A cleared slot is not all zeros: pH goes back to 7, the Freundlich value to 1 and
            // the codes to -1.
            EXPECT_EQ(p.refph[s], 7.0f);
            EXPECT_EQ(p.freund[s], 1.0f);
            EXPECT_EQ(p.ipcode[s], -1);
            EXPECT_EQ(p.ipcode4[s], -1);
        }
        // Kept: the daughter yields 2 to 4 and the pesticide limit.
        EXPECT_EQ(p.dyield2[0], 0.3f);
        EXPECT_EQ(p.vaporPressure[0], 1.0e-6f);
        // The initial state is still read with the pesticide count of the file.
        EXPECT_EQ(r.info.pesticideCountRead, 1);
        // The pesticide block in "qvinit.dat" is as long as the count in the file says. Read with
        // the cleared npest of 0, it would be skipped and these two values would be lost.
        EXPECT_EQ(r.masteri.initialPestOnResidue[0], 0.5f);
        EXPECT_EQ(r.masteri.initialPestInSoil[1][0], 0.02f);
    }
}

// --- Irrigation --------------------------------------------------------------------------------

TEST(LegacyImport, KeywordIrrigationMethodAndSwitchedOffRules)
{
    // The method word is matched without regard to case. "furrow-drip" must give 4, the drip type,
    // although it begins with the word for type 2. The last row switches the rule off: nappi drops
    // to 0, but the type and start year are still stored.
    struct Case {
        const char* word;
        const char* itoi;
        int type;
        int nappi;
    } cases[] = {{"Sprinkler", "2", 1, 1}, {"FURROW", "2", 2, 1}, {"Flood", "2", 3, 1},
                 {"Drip", "2", 4, 1},      {"furrow-drip", "2", 4, 1}, {"Sprinkler", "0", 1, 0}};
    for (const Case& c : cases) {
        LegacyFolder folder;
        folder.ReplaceMain("Sprinkler 2 3", std::string(c.word) + " " + c.itoi + " 3");
        // With the option at 0 there are no dates to read, so the count and date lines give way to
        // a blank one.
        if (std::string(c.itoi) == "0")
            folder.ReplaceMain("2\n15 6 95 1 7 1995\n", "\n");
        LegacyRecords r;
        const ImportResult res = Read(folder, r);
        ASSERT_TRUE(res.ok) << res.message;
        EXPECT_EQ(r.masterm->irrtyp[0], c.type) << c.word;
        EXPECT_EQ(r.masterm->nappi, c.nappi) << c.word;
        EXPECT_EQ(r.masterm->irigyb[0], 1995) << c.word;
    }
}

TEST(LegacyImport, KeywordIrrigationFixedAmount)
{
    LegacyFolder folder;
    // The three edits belong together: with both options at 1, the schedule holds an interval and
    // the amounts section one depth, in place of a count followed by a table.
    folder.ReplaceMain("Sprinkler 2 3 1 5 95 30 9 95 3 2.5 1.0", "Sprinkler 1 1 1 5 95 30 9 95 3 2.5 1.0");
    folder.ReplaceMain("=  IRRIGATION SCHEDULE\n2\n15 6 95 1 7 1995\n", "=  IRRIGATION SCHEDULE\n7 days\n(dropped)\n");
    folder.ReplaceMain("=  IRRIGATION AMOUNTS\n2\n50 1.5 80 2.0\n", "=  IRRIGATION AMOUNTS\n2.5 cm\n");
    LegacyRecords r;
    const ImportResult res = Read(folder, r);
    ASSERT_TRUE(res.ok) << res.message;
    // Only the leading number counts: "7 days" gives 7 and "2.5 cm" gives 2.5. The "(dropped)"
    // line does not disturb the amounts section after it.
    EXPECT_EQ(r.masterm->irrint[0], 7);
    EXPECT_EQ(r.masterm->fdoi[0], 2.5f);
    EXPECT_EQ(r.masterm->ndairr[0], 3);
}

// --- Malformed files fail cleanly ----------------------------------------------------------------

TEST(LegacyImport, MalformedFilesFailWithFileAndLine)
{
    const char* const kIrrigationSections =
        "=  IRRIGATION\nSprinkler 2 3 1 5 95 30 9 95 3 2.5 1.0\n=  IRRIGATION SCHEDULE\n2\n15 6 95 1 7 1995\n"
        "=  IRRIGATION AMOUNTS\n2\n50 1.5 80 2.0\n";
    // Count rows go one past the limit, such as 301 layers where 300 are allowed, or below zero,
    // so a count is refused before it is used to fill a fixed array. The date row also shows the
    // year being widened: 96 is reported as 1996.
    struct Case {
        const char* what;
        const char* from;
        // An empty text removes the match, which is how the rows for files that end early are
        // made.
        const char* to;
        bool initFile;
        const char* message; // the text after the folder
    } cases[] = {
        {"garbage number", "1.5 250.0 0.1 0.7 0.02", "1.5 250.0 abc 0.7 0.02", false,
         "/nivor.dat:6: site: value 3: expected a number, found \"abc\""},
        {"missing value", "1.5 250.0 0.1 0.7 0.02", "1.5 250.0 0.1 0.7", false,
         "/nivor.dat:6: site: the line has 4 values, expected at least 5"},
        {"horizon count", "2 120.0\n", "11 120.0\n", false,
         "/nivor.dat:8: horizon depths: horizon count 11 is out of range (0 to 10)"},
        {"negative count", "=  NUMERICAL LAYERS\n3\n", "=  NUMERICAL LAYERS\n-3\n", false,
         "/nivor.dat:11: numerical layers: layer count -3 is out of range (0 to 300)"},
        {"layer count", "=  NUMERICAL LAYERS\n3\n", "=  NUMERICAL LAYERS\n301\n", false,
         "/nivor.dat:11: numerical layers: layer count 301 is out of range (0 to 300)"},
        {"pesticide count", "=  PESTICIDES\n1\n", "=  PESTICIDES\n4\n", false,
         "/nivor.dat:58: pesticide properties: pesticide count 4 is out of range (0 to 3)"},
        {"crop count", "=  ROTATION CROPS\n2\n", "=  ROTATION CROPS\n11\n", false,
         "/nivor.dat:65: rotation crops: crop count 11 is out of range (0 to 10)"},
        {"free-format garbage", "0.1 0.2 0.3 0.4 0.5\n", "0.1 0.2 x0.3 0.4 0.5\n", false,
         "/nivor.dat:55: irrigation water chemistry: expected a number, found \"x0.3\""},
        {"integer expected", "2 1.5\n", "2.5 1.5\n", false,
         "/nivor.dat:31: soil thermal properties: expected an integer, found \"2.5\""},
        {"number out of range", "0.01 0.02 0.03 0.04\n", "0.01 1e39 0.03 0.04\n", false,
         "/nivor.dat:76: nitrogen rate constants: value 2: the number \"1e39\" is out of range"},
        {"planting count", "=  PLANTINGS\n2\n", "=  PLANTINGS\n201\n", false,
         "/nivor.dat:86: plantings: planting count 201 is out of range (0 to 200)"},
        {"date", "1 5 3 2 96 2 1", "1 5 3 13 96 2 1", false,
         "/nivor.dat:95: manure applications: 3 13 1996 is not a date (day, month, year)"},
        {"tillage implement missing", "1 5 15 4 95 3 10.0 0.5 1", "1 5 15 4 95", false,
         "/nivor.dat:107: tillage: the line has 0 values, expected at least 1"},
        {"irrigation date count", "=  IRRIGATION SCHEDULE\n2\n", "=  IRRIGATION SCHEDULE\n11\n", false,
         "/nivor.dat:114: irrigation schedule: irrigation date count 11 is out of range (0 to 10)"},
        {"ends in the amounts", "2\n50 1.5 80 2.0\n", "2\n50 1.5 80\n", false,
         "/nivor.dat:118: irrigation amounts: the file ends early"},
        {"ends after the head gate", kIrrigationSections, "", false,
         "/nivor.dat:110: irrigation: the file ends before the irrigation section"},
        {"ends in the irrigation headers", kIrrigationSections, "=  IRRIGATION\n", false,
         "/nivor.dat:111: irrigation: the file ends before the irrigation section"},
        {"init garbage", "-200.0 11.0", "-200.0 eleven", true,
         "/qvinit.dat:4: initial water and temperature: expected a number, found \"eleven\""},
        {"init pesticide number", "1 0.0 0.5", "4 0.0 0.5", true,
         "/qvinit.dat:16: residual pesticides: pesticide number 4 is out of range (1 to 3)"},
        {"init ends in the pools", "21 22 23 24 25 26 27 28 29 30 31 32 33 34 1.5 2.5 3.5\n=  RESIDUAL PESTICIDES\n1 0.0 0.5\n0.01 0.02\n",
         "", true, "/qvinit.dat:13: organic-matter and nutrient pools: the file ends early"},
        {"init ends before the pesticides", "=  RESIDUAL PESTICIDES\n1 0.0 0.5\n0.01 0.02\n", "", true,
         "/qvinit.dat:14: residual pesticides: the file ends early"},
    };
    for (const Case& c : cases) {
        LegacyFolder folder;
        if (c.initFile)
            folder.ReplaceInit(c.from, c.to);
        else
            folder.ReplaceMain(c.from, c.to);
        // Kept because every expected message begins with this folder's path.
        const std::string dir = folder.Write();
        TempDir scenario;
        // Two images exist beforehand and the third does not. A failed import must leave exactly
        // that state, so both overwriting an old image and creating a new one are caught.
        scenario.write("qvzzzz.000", "previous 000");
        scenario.write("qvzzzz.001", "previous 001");
        const ImportResult res = ImportLegacyFolder(dir, scenario.path());
        EXPECT_FALSE(res.ok) << c.what;
        // The whole message is compared, including the line number, so adding or removing a
        // fixture line above an error means updating these rows.
        EXPECT_EQ(res.message, dir + c.message) << c.what;
        EXPECT_EQ(scenario.read("qvzzzz.000"), "previous 000") << c.what;
        EXPECT_EQ(scenario.read("qvzzzz.001"), "previous 001") << c.what;
        EXPECT_FALSE(fs::exists(scenario.file("qvzzzz.002"))) << c.what;
    }
}

TEST(LegacyImport, EveryTruncationFailsAndWritesNothing)
{
    // Cut the main file after every line: each shorter file must fail (the
    // irrigation sections are the last), never crash, and write nothing.
    const std::string main = Fixture("keyword/nivor.dat");
    std::size_t pos = 0;
    int cuts = 0;
    // The second condition leaves out the newline that ends the file, since that cut would be the
    // complete, valid file. For "a\nb\n" the only cut is "a\n": the newline at 1 passes, and the
    // one at 3 fails because 3 + 1 is not below 4.
    while ((pos = main.find('\n', pos)) != std::string::npos && pos + 1 < main.size()) {
        // Steps past the newline, so the cut includes it and the next search does not find it
        // again.
        ++pos;
        LegacyFolder folder;
        folder.main = main.substr(0, pos);
        TempDir scenario;
        const ImportResult res = ImportLegacyFolder(folder.Write(), scenario.path());
        EXPECT_FALSE(res.ok) << "cut at " << pos;
        EXPECT_FALSE(fs::exists(scenario.file("qvzzzz.000"))) << "cut at " << pos;
        ++cuts;
    }
    // An empty or very short fixture would make the loop pass without testing anything.
    EXPECT_GT(cuts, 100);
}

TEST(LegacyImport, MissingFilesGiveTheLegacyMessages)
{
    TempDir empty;
    TempDir scenario;
    ImportResult res = ImportLegacyFolder(empty.path(), scenario.path());
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.message, "Can't open nivor.dat");

    // The upper-case name is accepted, so the complaint moves on to the second file. The messages
    // use the lower-case names whatever is on disk.
    empty.write("NIVOR.DAT", Fixture("keyword/nivor.dat"));
    res = ImportLegacyFolder(empty.path(), scenario.path());
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.message, "Can't open qvinit.dat");
    // The scenario folder must stay empty after both failures, temporary files included.
    EXPECT_TRUE(fs::is_empty(scenario.path()));
}

TEST(LegacyImport, FailedWriteKeepsThePreviousImages)
{
    TempDir scenario;
    scenario.write("qvzzzz.000", "previous 000");
    // "qvzzzz.002" cannot be created: a folder of that name stands in the way.
    fs::create_directory(scenario.file("qvzzzz.002"));
    // Something inside the folder keeps it from being removed as an empty one or replaced by a
    // rename.
    fs::create_directory(scenario.file("qvzzzz.002/x"));
    const ImportResult res = ImportLegacyFolder(TestDataPath("oldfeed/keyword"), scenario.path());
    EXPECT_FALSE(res.ok);
    // A search with rfind from position 0 tests only how the message begins; the text after the
    // first line is left open.
    EXPECT_EQ(res.message.rfind("Error writing to binary file.\n", 0), 0u) << res.message;
    // Nothing blocks the .000 and .001 files themselves. They must stay old and absent all the
    // same, because the three images are replaced together or not at all.
    EXPECT_EQ(scenario.read("qvzzzz.000"), "previous 000");
    EXPECT_FALSE(fs::exists(scenario.file("qvzzzz.001")));
}

// --- The engine input the workbench writes ------------------------------------------------

// The engine input written for the shipped example with the shipped comment template imports
// back to the same soil and pesticides: the template's section titles are comments to it.
TEST(LegacyImport, EngineInputOfTheShippedTemplateReadsBack)
{
    TempDir dir;
    const std::string example = std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize/";
    // Works on copies, so writing the engine input does not touch the shipped example.
    for (const char* name : {"qvzzzz.000", "qvzzzz.001", "qvzzzz.002", "qvzzzz.004"})
        dir.write(name, ReadAll(example + name));
    const EngineFileResult written = WriteEngineInputFiles(dir.path(), std::string(NIVOR_SOURCE_DIR) + "/data");
    ASSERT_TRUE(written.ok) << written.message;
    // Loaded from the same image the engine input was written from, to serve as the reference for
    // the values read back.
    CMasterp site{};
    ASSERT_TRUE(LoadStore(site, dir.path()).ok);

    TempDir legacy;
    // The two written files are given the legacy names, since those are what the reader looks for.
    legacy.write("nivor.dat", ReadAll(dir.file("newout.dat")));
    legacy.write("qvinit.dat", ReadAll(dir.file("newint.dat")));
    LegacyRecords records;
    const ImportResult r = ReadLegacyFolder(legacy.path(), records);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(records.masterp.nhor, site.nhor);
    EXPECT_EQ(records.masterp.npest, site.npest);
    // Counts come back exactly, but real numbers have passed through decimal text and may lose
    // digits, hence the tolerance.
    EXPECT_NEAR(records.masterp.soilpp[1][2], site.soilpp[1][2], 1e-4);
    EXPECT_NEAR(records.masterp.r14, site.r14, 1e-4);
}
