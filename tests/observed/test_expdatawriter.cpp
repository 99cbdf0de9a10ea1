// Rebuilding "expdata.dat": the frame byte for byte against golden files
// built independently from the file's description, the output codes the
// engine needs, and putting the file in place (including the failures that
// must keep the previous data).

#include "observed/expdatawriter.h"

#include "observed/expdataoutputs.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"

#include "observedfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace observed;

namespace {

// The frame holds this text as "= " + path + " =", so that line's length depends on it; it is
// checked by content where the other lines are measured.
const std::string kScenario = "/fields/Example/Loam Maize";

// Only the slots below the count are taken, so a value left over in a later slot cannot decide a
// comparison.
std::vector<int> Codes(const CMastero& rec)
{
    return std::vector<int>(rec.profileOutCodes, rec.profileOutCodes + rec.ProfileOutCount());
}

std::vector<std::string> Lines(const std::string& text)
{
    return nivor::SplitLines(text);
}

} // namespace

TEST(ExpDataWriter, LayerDataOnlyKeepsTheDailyLegendAndTheGraphicsSwitch)
{
    FakeSection swc(SwcLines());
    ExpDataWriteInput in;
    in.depths = {"30", "60", "120"};
    in.scenarioDir = kScenario;
    in.layer[0] = &swc;
    // Value-initialised, so the codes, the count and the switches start at 0 and what the checks
    // find was put there by ComposeExpData.
    CMastero rec{};
    rec.outputSwitches[2] = 0;
    const ExpDataComposed c = ComposeExpData(in, rec);
    EXPECT_EQ(c.content, ExpDataContent::LayerOnly);
    EXPECT_EQ(c.text, Golden("layeronly.dat"));
    // 19 is registered whatever data there is, even none; the section in layer slot 0 adds 1 after
    // it.
    EXPECT_EQ(Codes(rec), (std::vector<int>{19, 1}));
    EXPECT_EQ(rec.outputSwitches[2], 0);
    EXPECT_EQ(swc.asked, 1); // one answer decides token and section alike
    EXPECT_EQ(swc.written, 1);
    const auto lines = Lines(c.text);
    // With no daily section the text ends at the daily flag line, which is still written with its
    // flags at 0.
    EXPECT_EQ(lines.back(), "   " + std::string() + "0   0   0   0   0   0   0   0   0   0   0   0   0   ");
}

TEST(ExpDataWriter, DailyDataOnlyHasAllLayerTokensClearAndTurnsGraphicsOn)
{
    FakeSection yield(YieldLines());
    ExpDataWriteInput in;
    in.depths = {"10.00", "25.50"};
    in.scenarioDir = kScenario;
    in.daily[0] = &yield;
    CMastero rec{};
    const ExpDataComposed c = ComposeExpData(in, rec);
    EXPECT_EQ(c.content, ExpDataContent::WithDaily);
    EXPECT_EQ(c.text, Golden("dailyonly.dat"));
    EXPECT_EQ(Codes(rec), (std::vector<int>{19}));
    // The switch started at 0: daily data raises it to 1, while layer data alone leaves it.
    EXPECT_EQ(rec.outputSwitches[2], 1);
    const auto lines = Lines(c.text);
    ASSERT_GT(lines.size(), 41u);
    EXPECT_EQ(lines[40].size(), 96u); // 24 tokens "  0 "
    EXPECT_EQ(lines[41], Rule(86));   // the daily legend follows the flag line
}

TEST(ExpDataWriter, SlowResidueTokenHasNoTrailingBlankAndOtherSwitchValuesStay)
{
    FakeSection swc(SwcLines()), srp(SrpLines()), yield(YieldLines());
    ExpDataWriteInput in;
    in.depths = {"30", "60", "120"};
    in.scenarioDir = kScenario;
    in.layer[0] = &swc;
    in.layer[1] = &srp;
    in.daily[0] = &yield;
    CMastero rec{};
    rec.outputSwitches[2] = 7;
    const ExpDataComposed c = ComposeExpData(in, rec);
    EXPECT_EQ(c.text, Golden("slowresidue.dat"));
    // 24 tokens of four characters would make 96; the token of layer slot 1 is "  1" without its
    // blank, which leaves 95.
    EXPECT_EQ(Lines(c.text)[40].size(), 95u);
    // "  1 " and "  1" fill seven characters; the eighth is the first blank of the third token.
    EXPECT_EQ(Lines(c.text)[40].substr(0, 8), "  1   1 ");
    EXPECT_EQ(Codes(rec), (std::vector<int>{19, 1, 3}));
    // A switch that is not 0, here 7, is not overwritten with 1.
    EXPECT_EQ(rec.outputSwitches[2], 7);
}

TEST(ExpDataWriter, EveryFrameLineHasItsLength)
{
    FakeSection yield(YieldLines());
    ExpDataWriteInput in;
    in.scenarioDir = kScenario;
    in.daily[0] = &yield;
    CMastero rec{};
    const auto lines = Lines(ComposeExpData(in, rec).text);
    ASSERT_GE(lines.size(), 71u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[std::size_t(i)].size(), 87u) << i;
    EXPECT_EQ(lines[3], ""); // no depths
    for (int i = 4; i < 40; ++i)
        EXPECT_EQ(lines[std::size_t(i)].size(), i == 5 ? lines[5].size() : 98u) << i;
    EXPECT_EQ(lines[5], "= " + kScenario + " =");
    for (int i = 41; i < 70; ++i)
        EXPECT_EQ(lines[std::size_t(i)].size(), 86u) << i;
}

TEST(ExpDataWriter, NoDataRemovesBothFilesAndSavesNoStore)
{
    TempDir dir;
    dir.write("expdata.dat", "old");
    dir.write("expdata.tmp", "older");
    // The false makes the section answer that it has no data: a pointer in the input is not enough
    // to count as content.
    FakeSection absent(SwcLines(), false);
    ExpDataWriteInput in;
    in.layer[0] = &absent;
    CMastero rec{};
    const ExpDataComposed c = ComposeExpData(in, rec);
    EXPECT_EQ(c.content, ExpDataContent::None);
    EXPECT_EQ(absent.written, 0);
    EXPECT_EQ(Codes(rec), (std::vector<int>{19}));
    // For content None a save succeeds by deleting: both files go, and the record is not stored
    // although it holds code 19.
    EXPECT_TRUE(SaveExpData(dir.path(), c, rec).ok);
    EXPECT_FALSE(nivor::PathExists(dir.file("expdata.dat")));
    EXPECT_FALSE(nivor::PathExists(dir.file("expdata.tmp")));
    EXPECT_FALSE(nivor::PathExists(dir.file("qvzzzz.003")));
}

TEST(ExpDataWriter, SaveReplacesTheFileAndTheOutputControlStore)
{
    TempDir dir;
    dir.write("expdata.dat", "old");
    dir.write("expdata.tmp", "left by an interrupted save"); // would replace the new file at the next run
    FakeSection swc(SwcLines());
    ExpDataWriteInput in;
    in.layer[0] = &swc;
    CMastero rec{};
    const ExpDataComposed c = ComposeExpData(in, rec);
    ASSERT_TRUE(SaveExpData(dir.path(), c, rec).ok);
    EXPECT_EQ(dir.read("expdata.dat"), c.text);
    EXPECT_FALSE(nivor::PathExists(dir.file("expdata.tmp")));
    const std::string image = dir.read("qvzzzz.003");
    // The memcpy below takes sizeof saved bytes from the image, so an image of the wrong size must
    // end the test first.
    ASSERT_EQ(image.size(), 260u);
    CMastero saved{};
    std::memcpy(&saved, image.data(), sizeof saved);
    // ComposeExpData changed the record in memory and SaveExpData stored it; the codes read back
    // from the raw bytes show both steps.
    EXPECT_EQ(Codes(saved), (std::vector<int>{19, 1}));
}

TEST(ExpDataWriter, FailuresAreReportedAndKeepTheData)
{
    FakeSection swc(SwcLines());
    ExpDataWriteInput in;
    in.layer[0] = &swc;
    CMastero rec{};
    const ExpDataComposed c = ComposeExpData(in, rec);
    {
        // "expdata.dat" cannot be replaced (a folder in the way): neither it
        // nor the output settings change.
        TempDir dir;
        std::filesystem::create_directory(dir.file("expdata.dat"));
        const ExpDataSaveResult r = SaveExpData(dir.path(), c, rec);
        EXPECT_FALSE(r.ok);
        // rfind from position 0 can match only at the start, so a result of 0 means the message
        // begins with this text; what follows the last colon is left open.
        EXPECT_EQ(r.message.rfind("Unable to write the experimental data file.\n" + dir.file("expdata.dat") + ": ", 0),
                  0u)
            << r.message;
        EXPECT_NE(r.message.find("The previous experimental data and output settings are kept."), std::string::npos);
        EXPECT_FALSE(nivor::PathExists(dir.file("qvzzzz.003")));
        // The failed save must not leave its new content behind under a temporary name.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_FALSE(nivor::IsWriteTemporaryName(e.path().filename().string())) << e.path();
    }
    {
        // On a file system that cannot swap names, the output settings'
        // rename fails after the data file's: the data file is put back, so
        // the two stay together.
        TempDir dir;
        dir.write("expdata.dat", "previous");
        dir.write("expdata.tmp", "left over");
        const std::string settings = dir.write("qvzzzz.003", std::string(260, 'o'));
        nivor::SetRenameFaultsForTests({true, false, {2}});
        const ExpDataSaveResult r = SaveExpData(dir.path(), c, rec);
        // Cleared before any check, so that file work after this call, in later tests too, meets
        // ordinary renames.
        nivor::SetRenameFaultsForTests({});
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(settings + ": cannot replace the file"), std::string::npos) << r.message;
        EXPECT_EQ(dir.read("expdata.dat"), "previous");
        EXPECT_EQ(dir.read("qvzzzz.003"), std::string(260, 'o'));
        // A failed save leaves this file as well, while a successful one removes it.
        EXPECT_EQ(dir.read("expdata.tmp"), "left over");
    }
}

TEST(ProfileOutputs, CapDuplicatesAndLeftOverSlots)
{
    CMastero full{};
    // Codes 100 to 119 fill the 20 slots and none is 19, so the two calls below add nothing for
    // lack of room, not because of a duplicate.
    for (int i = 0; i < 20; ++i)
        full.profileOutCodes[i] = 100 + i;
    full.nProfileOut = 20;
    RegisterProfileOutput(full, 19);
    AddProfileOutputVariable(full, 19);
    EXPECT_EQ(full.nProfileOut, 20);
    EXPECT_FALSE(IsProfileOutputVariable(full, 19));

    CMastero rec{};
    rec.nProfileOut = 1;
    rec.profileOutCodes[0] = 19;
    rec.profileOutCodes[1] = 8; // a left-over beyond the count
    RegisterProfileOutput(rec, 19);
    EXPECT_EQ(rec.nProfileOut, 1);
    EXPECT_FALSE(IsProfileOutputVariable(rec, 8));
    // Slot 1 already holds 8, but with a count of 1 it is not registered. A search through all
    // slots would take it for a duplicate; the count has to become 2.
    RegisterProfileOutput(rec, 8);
    EXPECT_EQ(Codes(rec), (std::vector<int>{19, 8}));
}
