/*
 * Drives the site description sheet and the soil database view through their controls, then
 * compares grid cells, in-memory records and store files with the expected values. The fixture
 * writes three stores into a temporary folder and reads them back, so records and disk start out
 * equal. The sheet runs modally, so a test installs a ModalHookScope before calling
 * RunSiteDescriptionSheet; the hook gets the open dialog, edits it and ends it with OK or Cancel,
 * which decides the call's result. Expected messages are queued in a ScriptedPrompter before the
 * action that raises them. Grid rows and columns count from 1, the record arrays from 0.
 */
#include "input/sitedescriptionsheet.h"
#include "builddirs.h"
#include "onscenario.h"
#include "input/sitesheetopener.h"
#include "input/soilview.h"

#include "horizon_fixture.h"
#include "input/horizontexture.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "modalhookscope.h"
#include "scenariorecordsfixture.h"
#include "scripted_prompter.h"
#include "smallfs.h"
#include "shared/cmasterm.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/scenariostate.h"
#include "shared/soilproperties.h"
#include "shared/store.h"
#include "tempdir.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTabBar>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace nivor;
using P2 = CMyPropertyPage2;

namespace {

// A scenario folder with a three-horizon profile (loam, clay loam, sand
// ending at 20, 45 and 90 cm) and marked initial states.
class SiteSheetTest : public ::testing::Test {
protected:
    // Saves the three stores before it reads the records, because the read takes its data from
    // that folder. A failed ASSERT ends the set-up, and the test framework then skips the test
    // body.
    void SetUp() override
    {
        Profile p;
        CMasterp& s = *p.site;
        s.nhor = 3;
        s.aef = 0.8f;
        s.area = 12.5f;
        // Angles are stored in radians and shown in degrees: 2 degrees is kept as about 0.0349,
        // and the General Information page must turn it back into "2".
        s.slope = 2.0f * kDegreesToRadians;
        s.xlat = 40.0f * kDegreesToRadians;
        s.longitude = 104.0f * kDegreesToRadians;
        s.climateZone = 2;
        s.co2 = 330;
        const int textures[3] = {3, 7, 0};
        const float depths[3] = {20, 45, 90};
        for (int h = 0; h < 3; ++h) {
            p.init->initialSoilWaterPotential[h] = -100.0f;
            ApplyTextureChoice(s, *p.init, h, textures[h]);
            s.horthk[h] = depths[h];
            s.minInputWcAt10kPa[h] = 1;
            // Gives the horizons the distinct values 100, 101 and 102, so a test that inserts or
            // deletes a horizon can tell which slot an old horizon has moved to.
            p.init->initialPools[h][2] = 100.0f + h;
        }
        std::strcpy(s.horizonName[0], "Clarion");
        std::strcpy(s.horizonName[1], "Clarion");
        std::strcpy(s.horizonName[2], "Clarion");
        auto m = std::make_unique<CMasterm>();
        ASSERT_TRUE(SaveStore(s, dir.path()).ok);
        ASSERT_TRUE(SaveStore(*p.init, dir.path()).ok);
        ASSERT_TRUE(SaveStore(*m, dir.path()).ok);
        records = ReadScenarioRecords(dir.path());
    }

    // Loads the stores afresh from disk instead of looking at the records in memory, so a test
    // sees what was really saved. It uses EXPECT because a fatal ASSERT is not allowed in a
    // function that returns a value.
    Profile Saved() const
    {
        Profile p;
        EXPECT_TRUE(LoadStore(*p.site, dir.path()).ok);
        EXPECT_TRUE(LoadStore(*p.init, dir.path()).ok);
        return p;
    }

    TempDir dir;
    std::unique_ptr<ScenarioRecords> records;
};

// The cast to a reference throws std::bad_cast when another kind of dialog opens, so a hook does
// not go on with the wrong type.
CMyPropertySheet& AsSheet(CDialog& dlg) { return dynamic_cast<CMyPropertySheet&>(dlg); }

// Takes the column first and the row second, both from 1, and returns the cell's value, not its
// display text: a fraction shown as "1.000" may be held with other digits.
std::string Cell(CSpreadSheet3* g, int col, int row) { return g->Core().value(col, row); }

} // namespace

// Takes one profile through texture, density, insert, delete, a refused page change and
// replacement by a database soil, in that order. The steps build on each other: the row numbers
// and markers checked later depend on the edits before them.
TEST_F(SiteSheetTest, HorizonEditsReachTheRecordsAndOkSavesThem)
{
    ScriptedPrompter script;
    // Queued here for the page change much further down, where clay 1.000 and sand 0.5 in row 1
    // add up to 1.5.
    script.expectMessage(IDOK, "Your sediment size fractions is not equal to 1.000\nPlease check horizon #1");
    std::string description = "Loam Maize";
    // Set once the sheet itself has reached the hook. The check after the call then shows that the
    // expectations inside the lambda were run at all.
    bool ran = false;
    ModalHookScope hook([&](CDialog& dlg) {
        // The hook serves two modal dialogs. The sheet opens first; the click on the choose button
        // further down opens the soil view inside it and enters this lambda again, so the type
        // must be tested before the cast to the sheet.
        if (auto* view = dynamic_cast<CSoilView*>(&dlg)) {
            // Iowa, second soil: Nicollet clay loam, three horizons.
            view->GetDlgItemAs<CComboBox>(CSoilView::IDC_STATE)->SetCurSel(12);
            // The test sends the selection change itself after setting the index. It has to come
            // before the soil is picked, because the soil list is filled for the chosen state.
            view->SendNotify(Notify::SelChange, CSoilView::IDC_STATE);
            view->GetDlgItemAs<CComboBox>(CSoilView::IDC_SOIL_NAME)->SetCurSel(1);
            view->SendNotify(Notify::SelChange, CSoilView::IDC_SOIL_NAME);
            EXPECT_EQ(view->Grid()->GetMaxRows(), 3);
            view->GetDlgItemAs<CButton>(IDOK)->Click();
            return;
        }
        ran = true;
        CMyPropertySheet& sheet = AsSheet(dlg);
        EXPECT_EQ(sheet.GetTabText(0), "General Information");
        EXPECT_EQ(sheet.GetTabText(1), "Horizon Description");
        // ASSERT inside the lambda returns from the lambda alone; the test function goes on after
        // the modal call and makes its own checks.
        ASSERT_TRUE(sheet.SetActivePage(1));
        P2& page = sheet.m_page2;
        CSpreadSheet3* grid = page.Grid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetMaxRows(), 3);
        EXPECT_EQ(grid->Core().header(1), "Soil Type");
        EXPECT_EQ(grid->Core().displayText(1, 2), "clay loam");
        EXPECT_EQ(Cell(grid, P2::ColDepth, 3), "90");

        // Texture: row 1 becomes clay; its defaults and hydraulics follow at once.
        ASSERT_TRUE(grid->EditCell(P2::ColTexture, 1, "clay"));
        EXPECT_EQ(Cell(grid, P2::ColBulkDensity, 1), "1.391");
        EXPECT_EQ(grid->Core().displayText(P2::ColClay, 1), "1.000");
        EXPECT_EQ(sheet.Records().masterp.soilpp[0][kClay], 1.0f);
        EXPECT_EQ(sheet.Records().masterp.soilhp[0][kKs], 0.06f);
        EXPECT_EQ(sheet.Records().masterp.textureGroup[0], 3);
        EXPECT_STREQ(sheet.Records().masterp.horizonName[0], "Clarion");

        // Bulk density: the porosity column recalculates and becomes the saturated water content.
        ASSERT_TRUE(grid->EditCell(P2::ColBulkDensity, 2, "1.325"));
        EXPECT_EQ(Cell(grid, P2::ColPorosity, 2), "0.500000");
        EXPECT_EQ(sheet.Records().masterp.soilhp[1][kThetaS], 0.5f);

        // Insert before row 1, then delete it again: the profile comes back.
        grid->SetActiveCell(1, 1);
        page.GetDlgItemAs<CButton>(P2::IDC_INSERT_HORIZON)->Click();
        EXPECT_EQ(sheet.Records().masterp.nhor, 4);
        EXPECT_EQ(grid->GetMaxRows(), 4);
        // The new horizon ends at 19, one above the 20 of the horizon it precedes, so the depths
        // still increase downwards and no two are equal.
        EXPECT_EQ(Cell(grid, P2::ColDepth, 1), "19");
        EXPECT_EQ(Cell(grid, P2::ColDepth, 2), "20");
        // The inserted horizon and the one below it hold the same pool value, so the new slot
        // starts as a copy. The marker 102 of the old third horizon has moved from index 2 to
        // index 3.
        EXPECT_EQ(sheet.Records().masteri.initialPools[1][2], sheet.Records().masteri.initialPools[0][2]);
        EXPECT_EQ(sheet.Records().masteri.initialPools[3][2], 102.0f);
        grid->SetActiveCell(1, 1);
        page.GetDlgItemAs<CButton>(P2::IDC_DELETE_HORIZON)->Click();
        EXPECT_EQ(sheet.Records().masterp.nhor, 3);
        EXPECT_EQ(grid->GetMaxRows(), 3);
        EXPECT_EQ(Cell(grid, P2::ColDepth, 1), "20");
        // After the delete the marker 102 is back at index 2, so the pools moved up together with
        // the depths.
        EXPECT_EQ(sheet.Records().masteri.initialPools[2][2], 102.0f);
        EXPECT_EQ(sheet.Records().masteri.initialPhosphorusPools[3][3], 4.0f);
        EXPECT_EQ(sheet.Records().masterp.minInputWcAt10kPa[3], 0); // the switches stay with their slots
        EXPECT_EQ(sheet.Records().masterp.minInputWcAt10kPa[2], 1);

        // Fractions that do not sum to 1: the page cannot be left.
        ASSERT_TRUE(grid->EditCell(P2::ColSand, 1, "0.5"));
        // Changes the tab through the tab bar, as a click would, and not through SetActivePage.
        // The page's check refuses the change, which uses up the scripted message, and index 1
        // stays active.
        sheet.findChild<QTabBar*>()->setCurrentIndex(0);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // Sand 0 with clay 1.000 brings the sum back to 1.
        ASSERT_TRUE(grid->EditCell(P2::ColSand, 1, "0"));

        // A soil from the database replaces the profile.
        page.GetDlgItemAs<CButton>(P2::IDC_CHOOSE_NEW_SOIL)->Click();
        EXPECT_EQ(sheet.Records().masterp.nhor, 3);
        EXPECT_EQ(Cell(grid, P2::ColDepth, 3), "120");
        EXPECT_STREQ(sheet.Records().masterp.horizonName[0], "Nicollet clay loam");

        ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    // The description goes in and out by reference through the lambda. No name was edited here, so
    // it must come back as it went in.
    EXPECT_EQ(OnScenario(dir.path(), *records, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); }), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(description, "Loam Maize");

    Profile saved = Saved();
    EXPECT_EQ(saved.site->nhor, 3);
    // The depths 25, 60 and 120 belong to the chosen soil. None of the fixture's 20, 45 and 90 may
    // be left in the saved store.
    EXPECT_EQ(std::vector<float>(saved.site->horthk, saved.site->horthk + 3), (std::vector<float>{25, 60, 120}));
    // The node browser lists nn nodes, so a value above zero means the saved profile has a node
    // layout.
    EXPECT_GT(saved.site->nn, 0);
    EXPECT_EQ(saved.site->soilpp[0][kBulkDensity], 1.30f);
    EXPECT_EQ(saved.init->initialSoilTemperature[2], 15.0f);
    EXPECT_EQ(saved.site->area, 12.5f); // the General Information page wrote back what it loaded
}

// Edits the first page alone. The name travels back through the caller's string, the area through
// the site store on disk, so the two are checked in different places.
TEST_F(SiteSheetTest, OkSavesTheStoresAndTakesTheDescriptionBack)
{
    std::string description = "Loam Maize";
    ModalHookScope hook([&](CDialog& dlg) {
        CMyPropertySheet& sheet = AsSheet(dlg);
        EXPECT_EQ(sheet.Records().masterp.nhor, 3);
        CMyPropertyPage1& page = sheet.m_page1;
        EXPECT_EQ(page.GetDlgItemText(CMyPropertyPage1::IDC_NAME), "Loam Maize");
        page.SetDlgItemText(CMyPropertyPage1::IDC_NAME, "Loam Maize 2");
        page.SetDlgItemText(CMyPropertyPage1::IDC_AREA, "20");
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(OnScenario(dir.path(), *records, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); }), IDOK);
    EXPECT_EQ(description, "Loam Maize 2");
    EXPECT_EQ(Saved().site->area, 20.0f);
}

// A full disk at OK: the box names the image that did not fit and the
// reason, and the sheet stays open with its edits. OK once there is room
// saves all three images; Cancel leaves them byte for byte.
TEST_F(SiteSheetTest, AFullDiskAtOkKeepsTheSheetOpen)
{
    // The whole course runs twice, on a new small volume each time, because the sheet can be ended
    // in one way per run.
    for (const int last : {PSBTN_OK, PSBTN_CANCEL}) {
        SCOPED_TRACE(last == PSBTN_OK ? "OK again" : "Cancel");
        SmallFs fs;
        // Where the small volume cannot be mounted the test is skipped with the reason, not
        // failed.
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        // Holds the bytes of the three store files as they were before the sheet opened. They are
        // copied to the small volume and serve as the reference for the later comparisons.
        std::string before[3];
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(ReadFileBytes(StorePath(dir.path(), k), before[k]).ok);
            ASSERT_TRUE(WriteFileAtomic(fs.file(kStoreFileNames[k]), before[k]).ok);
        }
        const auto unchanged = [&] {
            for (int k = 0; k < 3; ++k) {
                std::string now;
                ReadFileBytes(fs.file(kStoreFileNames[k]), now);
                // Comparing inside EXPECT_TRUE keeps a failure report down to the file name;
                // EXPECT_EQ would print the binary images.
                EXPECT_TRUE(now == before[k]) << kStoreFileNames[k] << " changed";
            }
        };
        std::string description = "Loam Maize";
        ModalHookScope hook([&](CDialog& dlg) {
            CMyPropertySheet& sheet = AsSheet(dlg);
            sheet.m_page1.SetDlgItemText(CMyPropertyPage1::IDC_AREA, "20");
            fs.Fill(); // no room for the site image, the one the edit changed
            {
                // The script lives for this one press. The message has to name the file, the
                // system's reason and the fact that none of the stores was changed.
                ScriptedPrompter script;
                script.expectMessage(IDOK, "Error writing to binary file " + fs.file("qvzzzz.000") +
                                               "\nwrite failed (No space left on device)\n"
                                               "None of the scenario's store files was changed.\n\n"
                                               "Free space on the disk");
                // PressButton returns true although the save fails, so its result does not tell
                // whether the sheet closed. IsEnded does.
                EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                EXPECT_FALSE(sheet.IsEnded());
            }
            unchanged();
            EXPECT_EQ(sheet.m_page1.GetDlgItemText(CMyPropertyPage1::IDC_AREA), "20");
            // Space must be freed before the second press, or another OK would run into the same
            // full disk without a scripted message.
            fs.Free();
            EXPECT_TRUE(sheet.PressButton(last));
            EXPECT_TRUE(sheet.IsEnded());
        });
        // The records come from the small volume and not from the fixture, so the sheet works on
        // the same folder whose disk is filled.
        auto onFs = ReadScenarioRecords(fs.path());
        const int result = OnScenario(fs.path(), *onFs, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); });
        if (last == PSBTN_OK) {
            EXPECT_EQ(result, IDOK);
            auto site = std::make_unique<CMasterp>();
            ASSERT_TRUE(LoadStore(*site, fs.path()).ok);
            EXPECT_EQ(site->area, 20.0f);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            unchanged();
            // The failed OK had already dealt with the value 20. After Cancel the caller's records
            // must show 12.5 too, not just the files.
            EXPECT_EQ(onFs->masterp.area, 12.5f);
        }
    }
}

// Changes the first horizon's texture to sand and cancels. The sand fraction 0.40 read from disk
// is still that of the loam which the fixture stored.
TEST_F(SiteSheetTest, CancelSavesNothing)
{
    std::string description = "Loam Maize";
    ModalHookScope hook([&](CDialog& dlg) {
        CMyPropertySheet& sheet = AsSheet(dlg);
        sheet.SetActivePage(1);
        sheet.m_page2.Grid()->EditCell(P2::ColTexture, 1, "sand");
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(OnScenario(dir.path(), *records, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); }), IDCANCEL);
    EXPECT_EQ(Saved().site->soilpp[0][kSand], 0.40f);
}

// Changing the third depth from 90 to 45 makes it equal to the second. OK must run the active
// page's check before saving, name both rows and leave the sheet open on that page; Cancel then
// gets out without another message.
TEST_F(SiteSheetTest, OkOnTheHorizonPageVerifiesFirst)
{
    ScriptedPrompter script;
    script.expectMessage(IDOK, "You have duplicate horizon depths\n\nPlease check horizon #2\nand horizon # 3");
    std::string description;
    ModalHookScope hook([&](CDialog& dlg) {
        CMyPropertySheet& sheet = AsSheet(dlg);
        sheet.SetActivePage(1);
        sheet.m_page2.Grid()->EditCell(P2::ColDepth, 3, "45");
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(OnScenario(dir.path(), *records, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); }), IDCANCEL);
}

// Builds the sheet directly, without the modal call or a hook. The results are therefore read from
// *records after OK, not from disk.
TEST_F(SiteSheetTest, GeneralInformationPage)
{
    const ScenarioState state;
    CMyPropertySheet sheet(*records, dir.path(), state, BuildDirs());
    records->masterp = *Saved().site;
    records->masterp.nhor = 3;
    // Fills the page's fields, so the records must hold the profile before this call.
    ASSERT_TRUE(sheet.InitForTest());
    CMyPropertyPage1& page = sheet.m_page1;
    EXPECT_EQ(page.GetDlgItemText(CMyPropertyPage1::IDC_SLOPE), "2");
    EXPECT_EQ(page.GetDlgItemText(CMyPropertyPage1::IDC_SERIES), "Clarion");
    // The stored CO2 is 330, so the button starts hidden; the next steps show it for 0 and hide it
    // again for 350.
    EXPECT_FALSE(page.GetDlgItem(CMyPropertyPage1::IDC_CO2_INPUT)->IsWindowVisible());

    // CO2 0 shows the "CO2 Input" button while typing; another value hides it.
    page.SetDlgItemText(CMyPropertyPage1::IDC_CO2, "0");
    EXPECT_TRUE(page.GetDlgItem(CMyPropertyPage1::IDC_CO2_INPUT)->IsWindowVisible());
    page.SetDlgItemText(CMyPropertyPage1::IDC_CO2, "350");
    EXPECT_FALSE(page.GetDlgItem(CMyPropertyPage1::IDC_CO2_INPUT)->IsWindowVisible());

    // 90.5 degrees of slope is refused and the sheet stays open.
    {
        ScriptedPrompter script;
        // No text is given here: the test fixes that a message appears, not how it is worded.
        script.expectMessage(IDOK);
        page.SetDlgItemText(CMyPropertyPage1::IDC_SLOPE, "90.5");
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_FALSE(sheet.IsEnded());
    }
    page.SetDlgItemText(CMyPropertyPage1::IDC_SLOPE, "45");
    page.SetDlgItemText(CMyPropertyPage1::IDC_SERIES, "");
    page.SetDlgItemText(CMyPropertyPage1::IDC_COUNTY, "Story");
    EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(sheet.IsEnded());
    // 45 degrees is pi / 4, about 0.785398 radians.
    EXPECT_FLOAT_EQ(records->masterp.slope, 0.785398f);
    EXPECT_EQ(records->masterp.co2, 350);
    EXPECT_STREQ(records->masters.county, "Story");
    // With the series left empty the horizons are named after a texture. All three become "loam",
    // the texture of the first horizon, although the second is clay loam and the third sand.
    for (int h = 0; h < 3; ++h)
        EXPECT_STREQ(records->masterp.horizonName[h], "loam") << h;
}

// Reads the soil database of the source tree. The view opens on the first state in the list, which
// has no soils, so the empty case is checked before a state with soils is chosen.
TEST(SoilView, ListsStatesSoilsAndHorizons)
{
    auto records = std::make_unique<ScenarioRecords>();
    CSoilView view(records->masterp, records->masteri, nullptr, std::string(NIVOR_SOURCE_DIR) + "/data");
    ASSERT_TRUE(view.InitForTest());
    auto* states = view.GetDlgItemAs<CComboBox>(CSoilView::IDC_STATE);
    auto* soils = view.GetDlgItemAs<CComboBox>(CSoilView::IDC_SOIL_NAME);
    EXPECT_EQ(states->GetCount(), 44);
    EXPECT_EQ(states->GetLBText(0), "Alaska");
    EXPECT_EQ(soils->GetCount(), 0); // Alaska has no soils: empty list and grid
    EXPECT_EQ(view.Grid()->GetMaxRows(), 0);

    states->SetCurSel(5); // Colorado
    view.SendNotify(Notify::SelChange, CSoilView::IDC_STATE);
    ASSERT_EQ(soils->GetCount(), 2);
    // The blank at the start belongs to the expected text; the comparison is exact.
    EXPECT_EQ(soils->GetLBText(0), " Ascalon sandy loam");
    EXPECT_EQ(view.Grid()->GetMaxRows(), 3);
    EXPECT_EQ(view.Grid()->Core().value(1, 3), "120");
    EXPECT_EQ(view.Grid()->Core().displayText(10, 1), "7.000");
    EXPECT_EQ(view.Grid()->Core().header(7), "Vol Water Content (1/3 bar)");
    EXPECT_TRUE(view.Grid()->Core().isLocked(4, 2));
}

// Covers two ways in which OK must not touch the records: no soil to take, where the view closes
// with IDCANCEL, and a soil with too many horizons, where it stays open.
TEST(SoilView, OkWithoutASoilOrWithTooManyHorizonsChangesNothing)
{
    auto records = std::make_unique<ScenarioRecords>();
    // A copy taken before a view exists. The byte comparison at the end covers the whole of both
    // structures, so a stray write to a field not named here would also show.
    const auto before = std::make_unique<ScenarioRecords>(*records);
    {
        CSoilView view(records->masterp, records->masteri, nullptr, std::string(NIVOR_SOURCE_DIR) + "/data");
        ASSERT_TRUE(view.InitForTest()); // Alaska: no soil
        view.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_TRUE(view.IsEnded());
        EXPECT_EQ(view.GetResult(), IDCANCEL);
    }
    TempDir db;
    // The leading 11 is the horizon count and must match the number of lines the loop adds, whose
    // depths run from 10 to 110.
    std::string big = "11 Deep soil\n";
    for (int h = 1; h <= 11; ++h)
        big += std::to_string(10 * h) + " 2.65 1.4 0.4 0.4 0.2 0.3 0.35 0.15 6.5\n";
    db.write("Soils/SoilNames", "1 Deep soil\n");
    db.write("Soils/AKSoils", big);
    CSoilView view(records->masterp, records->masteri, nullptr, db.path());
    ASSERT_TRUE(view.InitForTest());
    // The view lists all 11 horizons. The limit of 10 is applied at OK, not when the soil is
    // shown.
    EXPECT_EQ(view.Grid()->GetMaxRows(), 11);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "This soil has 11 horizons; a scenario holds at most 10.");
    view.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_FALSE(view.IsEnded());
    EXPECT_EQ(std::memcmp(&records->masterp, &before->masterp, sizeof(CMasterp)), 0);
    EXPECT_EQ(std::memcmp(&records->masteri, &before->masteri, sizeof(CMasteri)), 0);
}

TEST_F(SiteSheetTest, HorizonPageScreenshot)
{
    std::string description = "Loam Maize";
    ModalHookScope hook([&](CDialog& dlg) {
        CMyPropertySheet& sheet = AsSheet(dlg);
        // Takes the larger of the preferred size and 900 by 480 in width and height separately, so
        // the picture is not smaller than that.
        sheet.resize(sheet.sizeHint().expandedTo(QSize(900, 480)));
        sheet.grab().toImage().save(
            QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/general_page.png"));
        sheet.SetActivePage(1);
        const QImage shot = sheet.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        shot.save(QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/horizon_page.png"));
        sheet.PressButton(PSBTN_CANCEL);
    });
    OnScenario(dir.path(), *records, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); });
}

// Selects Iowa before the picture is taken, so the lists and the grid are filled; the state at
// opening would show them empty.
TEST(SoilView, Screenshot)
{
    auto records = std::make_unique<ScenarioRecords>();
    CSoilView view(records->masterp, records->masteri, nullptr, std::string(NIVOR_SOURCE_DIR) + "/data");
    ASSERT_TRUE(view.InitForTest());
    view.GetDlgItemAs<CComboBox>(CSoilView::IDC_STATE)->SetCurSel(12);
    view.SendNotify(Notify::SelChange, CSoilView::IDC_STATE);
    view.resize(view.sizeHint());
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/soil_view.png"));
}

// Copies the example's store files to a temporary folder first, because OK writes and must not
// alter the source tree. OK is pressed on the horizon page, so the example's profile has to pass
// that page's check.
TEST(SiteSheet, OpensOnTheExampleScenario)
{
    const std::string example = std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize";
    TempDir dir;
    for (int i = 0; i < 3; ++i) {
        std::string bytes;
        if (!ReadFileBytes(StorePath(example, i), bytes).ok)
            GTEST_SKIP() << "no example scenario";
        dir.write(kStoreFileNames[i], bytes);
    }
    std::string description = "Loam Maize";
    ModalHookScope hook([&](CDialog& dlg) {
        CMyPropertySheet& sheet = AsSheet(dlg);
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_GE(sheet.Records().masterp.nhor, 1);
        EXPECT_EQ(sheet.m_page2.Grid()->GetMaxRows(), sheet.Records().masterp.nhor);
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    auto records = ReadScenarioRecords(dir.path());
    EXPECT_EQ(OnScenario(dir.path(), *records, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); }), IDOK);
}

TEST_F(SiteSheetTest, OpensAtItsLargestPageAndEnterInTheGridStaysInTheSheet)
{
    std::string description = "Loam Maize";
    bool ran = false;
    ModalHookScope hook([&](CDialog& dlg) {
        ran = true;
        CMyPropertySheet& sheet = AsSheet(dlg);
        // The sheet is really shown and its events are processed, since the size and keyboard
        // focus tested below depend on a laid-out, visible window.
        sheet.show();
        QApplication::processEvents();
        const QSize opened = sheet.size();
        // Float noise of the stored latitude is not shown.
        CMyPropertyPage1& general = sheet.m_page1;
        EXPECT_EQ(general.GetDlgItemText(CMyPropertyPage1::IDC_LATITUDE), "40");

        ASSERT_TRUE(sheet.SetActivePage(1));
        QApplication::processEvents();
        EXPECT_EQ(sheet.size(), opened); // no jump when the larger page first shows
        CSpreadSheet3* grid = sheet.m_page2.Grid();
        ASSERT_NE(grid, nullptr);
        // The grid's rectangle is moved into the sheet's coordinates. It must lie fully inside, so
        // that no part of the grid is cut off.
        EXPECT_TRUE(QRect(QPoint(0, 0), sheet.size()).contains(QRect(grid->mapTo(&sheet, QPoint(0, 0)), grid->size())));

        // Enter commits the edit and moves down; neither it nor a second
        // Enter reaches the sheet's OK.
        const QModelIndex cell = grid->model()->index(1, P2::ColBulkDensity - 1);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // With the old text selected, the typed number replaces it and is not added to it.
        editor->selectAll();
        QTest::keyClicks(editor, "1.325");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_EQ(Cell(grid, P2::ColBulkDensity, 2), "1.325");
        EXPECT_EQ(grid->currentIndex().row(), 2);
        // The editor has closed by now, so this key goes to the grid itself. Row 2 is the third
        // and last horizon.
        QTest::keyClick(grid, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_EQ(grid->currentIndex().row(), 2); // the last row: stays

        sheet.SetActivePage(0);
        general.SetDlgItemText(CMyPropertyPage1::IDC_LATITUDE, "30.5");
        ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(OnScenario(dir.path(), *records, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); }), IDOK);
    ASSERT_TRUE(ran);
    const Profile saved = Saved();
    // The value typed with the keyboard on the horizon page is saved together with the latitude
    // from the other page, though OK was pressed there.
    EXPECT_EQ(saved.site->soilpp[1][kBulkDensity], 1.325f);
    EXPECT_FLOAT_EQ(saved.site->xlat, 30.5f * kDegreesToRadians);
}
