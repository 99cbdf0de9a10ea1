/*
 * Checks how a crop set joins the database's crops with those of a scenario's plgen.dat, gives ids
 * to added crops and renumbers them for saving. The fixture loads a fresh set for each test, so a
 * test may add and remove crops freely. Ids in memory and ids in the saved file can differ:
 * ScenarioFile holds the saved ones, and SavedIdChanges maps the loaded ids to them.
 */
#include "crops/genericcropset.h"

#include "crops/cropselectionfiles.h"

#include "cropfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// The database's four crops and three custom crops 1000-1002 (two of corn).
class GenericCropSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Crop 0002 stands between two custom crops, so leaving it out must not disturb their
        // order: index 1 of the custom crops is 1001.
        WriteCropFile(dir.file("plgen.dat"), {SampleCrop("1000  CORN (EARLY)", 0.25f), SampleCrop("0002  WHEAT (DB COPY)"),
                                              SampleCrop("1001  WHEAT (LATE)", 0.5f),
                                              SampleCrop("1002  CORN (SWEET)", 0.75f)});
        ASSERT_TRUE(set.Load(DatabaseFile(), dir.file("plgen.dat")).ok);
    }
    TempDir dir;
    GenericCropSet set;
};

} // namespace

TEST_F(GenericCropSetTest, ScenarioCropsBelow1000AreNotCustomCrops)
{
    ASSERT_EQ(set.BaseCrops().size(), 4u);
    ASSERT_EQ(set.CustomCrops().size(), 3u);
    EXPECT_EQ(set.CustomCrops()[1].m_idLine, "1001  WHEAT (LATE)");
}

TEST_F(GenericCropSetTest, BaseCropChoicesListCustomCropsFirst)
{
    EXPECT_EQ(set.BaseCropChoices("CORN"), (std::vector<std::string>{kCustomCropChoice, "EARLY", "SWEET", "MAIZE"}));
    EXPECT_EQ(set.BaseCropChoices("COTTON"), (std::vector<std::string>{kCustomCropChoice, "UPLAND COTTON"}));
}

TEST_F(GenericCropSetTest, NewCropsCopyTheirBaseCrop)
{
    // Both sources are copied, so the pointers in the cases do not depend on the list that AddCrop
    // extends.
    const CCustomCrop dbCorn = set.BaseCrops()[0];
    const CCustomCrop sweet = set.CustomCrops()[2];
    struct Case {
        const char* species;
        const char* base;
        const CCustomCrop* source; // nullptr: all values 0
    } cases[] = {
        {"CORN", kCustomCropChoice, &dbCorn},  // the first crop of the species
        {"CORN", "SWEET", &sweet},
        {"CORN", "LATE", nullptr},             // LATE is a wheat
        {"SOYBEAN", "NO SUCH CROP", nullptr},
    };
    for (const Case& c : cases) {
        CCustomCrop expected = c.source ? *c.source : CCustomCrop{};
        const int at = set.AddCrop(c.species, c.base, "  My Crop ");
        // The id line is new for each added crop, so it is taken over here to compare the other
        // values, and its text is checked on its own below.
        expected.m_idLine = set.CustomCrops()[std::size_t(at)].m_idLine;
        EXPECT_EQ(set.CustomCrops()[std::size_t(at)], expected) << c.base;
        // Skips the four digits of the id. The blanks around the typed name are trimmed.
        EXPECT_EQ(expected.m_idLine.substr(4), std::string("  ") + c.species + " (My Crop)");
    }
}

TEST_F(GenericCropSetTest, NewIdsAreUnusedOnesAndSavingRenumbersInTabOrder)
{
    // Frees 1000 while 1001 and 1002 stay in use, so the next two crops get 1000 and then 1003.
    set.RemoveCrop(0);
    EXPECT_EQ(CropId(set.CustomCrops()[set.AddCrop("CORN", "MAIZE", "a")].m_idLine), 1000);
    EXPECT_EQ(CropId(set.CustomCrops()[set.AddCrop("CORN", "MAIZE", "b")].m_idLine), 1003);

    // Crop "a" has id 1000 in memory but stands third in the list, so it is saved as 1002.
    const CropFile file = set.ScenarioFile(DatabaseLayout());
    std::vector<std::string> lines;
    for (const CCustomCrop& c : file.crops)
        lines.push_back(c.m_idLine);
    EXPECT_EQ(lines, (std::vector<std::string>{"1000  WHEAT (LATE)", "1001  CORN (SWEET)", "1002  CORN (a)",
                                               "1003  CORN (b)"}));
    EXPECT_EQ(RenumberCropIdLine("1005", 1000), "1000");
    // Two blanks follow the new id whatever stood there before, blanks inside the text stay, and
    // trailing ones go.
    EXPECT_EQ(RenumberCropIdLine("1005 CORN  (x) ", 1001), "1001  CORN  (x)");
}

// Removing and adding renumber the saved crops; the changes name where each
// crop of the file went, so that a selection can follow its crop.
TEST_F(GenericCropSetTest, SavedIdChangesFollowEachCropOfTheFile)
{
    EXPECT_TRUE(set.SavedIdChanges().empty());
    set.RemoveCrop(0);                          // EARLY, 1000
    set.AddCrop("CORN", kCustomCropChoice, "new"); // takes 1000 now, but is no crop of the file
    // A new id of 0 marks a removed crop.
    EXPECT_EQ(set.SavedIdChanges(), (std::map<int, int>{{1000, 0}, {1001, 1000}, {1002, 1001}}));

    std::vector<std::string> dropped;
    const std::vector<std::string> selected = {"1000  CORN (EARLY)", "0004  WHEAT (WINTER WHEAT)", "1002  CORN (SWEET)",
                                               "2001  maize PC0001"};
    // Ids without an entry in the map, here 4 and 2001, pass through unchanged.
    EXPECT_EQ(RenumberSelectedCrops(selected, set.SavedIdChanges(), dropped),
              (std::vector<std::string>{"0004  WHEAT (WINTER WHEAT)", "1001  CORN (SWEET)", "2001  maize PC0001"}));
    EXPECT_EQ(dropped, std::vector<std::string>{"1000  CORN (EARLY)"});
}
