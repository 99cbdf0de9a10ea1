// The what-if dialog and its sheet on a scenario's records: what the pages
// show from the settings and site records, and what reaches "qvzzzz.004".

#include "input/whatifsheet.h"
#include "input/simadjust.h"

#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/store.h"

#include "modalhookscope.h"
#include "onscenario.h"
#include "scenariorecordsfixture.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using P26 = CMyPropertyPage26;

namespace {

// Gives each test its own directory with a settings file and a site file, and the records read
// back from them. Tests change values through a real sheet and then compare the file, either field
// by field with Saved or byte by byte with Image.
class WhatIfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMasters settings{};
        std::strcpy(settings.scenarioDescription, "What-if fixture");
        ResetWhatIfModifiers(settings);
        // Both values serve as tripwires: one sits in a slot the page hides, the other has more
        // decimals than the grid shows. Either would change if a page wrote back what it displays.
        settings.pctPesticide[2] = 55; // a third slot the scenario does not use
        settings.metmod[6][0] = 100.123456f;
        ASSERT_TRUE(SaveStore(settings, dir.path()).ok);
        auto site = std::make_unique<CMasterp>();
        site->npest = 2;
        std::strcpy(site->pestName[0], "Atrazine");
        std::strcpy(site->pestName[1], "Metolachlor");
        ASSERT_TRUE(SaveStore(*site, dir.path()).ok);
        // Has to come after both saves, since the records are read from those files.
        records = ReadScenarioRecords(dir.path());
    }

    // Reads the file anew, so a test sees what was really written and not what is held in memory.
    CMasters Saved() const
    {
        CMasters rec{};
        EXPECT_TRUE(LoadStore(rec, dir.path()).ok);
        return rec;
    }

    // The raw bytes also reveal changes in fields that no test names.
    std::string Image() const
    {
        std::string bytes;
        nivor::ReadFileBytes(dir.file("qvzzzz.004"), bytes);
        return bytes;
    }

    // Opens the sheet on the given page, lets the test edit it, then presses the button, OK unless
    // told otherwise, and returns the sheet's result. What an OK changes also ends up in the
    // fixture's records, so a second Run starts from there.
    int Run(int page, const std::function<void(CMyPropertySheet6&)>& edit, int button = PSBTN_OK)
    {
        return RunSheetWith<CMyPropertySheet6>(
            [&] { return OnScenario(dir.path(), *records, [&](Scenario& s) { return RunWhatIfSheet(s, page); }); },
            [&](CMyPropertySheet6& sheet) {
                // Confirms that the sheet opened on the requested page before the edit relies on
                // it.
                EXPECT_EQ(sheet.GetActiveIndex(), page);
                edit(sheet);
            },
            button);
    }

    TempDir dir;
    std::unique_ptr<ScenarioRecords> records;
};

} // namespace

TEST_F(WhatIfTest, DrivingGridShowsAndStoresTheMonthlyModifiers)
{
    // Grid cells are addressed as column, then row, both from 1, while metmod is row, then month,
    // from 0. EditCell(3, 1) therefore reaches metmod[0][2].
    Run(CMyPropertySheet6::kDrivingPage, [](CMyPropertySheet6& sheet) {
        EXPECT_EQ(sheet.GetWindowText(), "What If -- Modifiers Adjustment");
        EXPECT_EQ(sheet.GetTabText(0), "Driving Variable Adjustments");
        EXPECT_EQ(sheet.GetTabText(1), "Management Adjustments");
        CSpreadSheet3* g = sheet.m_page16.Grid();
        GridCore& core = g->Core();
        EXPECT_EQ(core.header(1), "Jan");
        EXPECT_EQ(core.header(12), "Dec");
        EXPECT_EQ(core.rowHeader(1), "Min. Air Temp +/- Degrees");
        EXPECT_EQ(core.rowHeader(8), "CO2 (%)");
        EXPECT_EQ(core.displayText(1, 1), "0.00");
        // The stored 100.123456 is shown with two decimals.
        EXPECT_EQ(core.displayText(1, 7), "100.12");
        // Temperature rows take -100..100, the others 0..2000.
        EXPECT_TRUE(g->EditCell(3, 1, "-2.5"));
        { // told: the column, the text and why
            ScriptedPrompter told;
            told.expectMessage(IDOK, "was not taken");
            EXPECT_FALSE(g->EditCell(3, 1, "-101"));
        }
        { // told: the column, the text and why
            ScriptedPrompter told;
            told.expectMessage(IDOK, "was not taken");
            // Row 4 refuses -1 although row 1 has just taken -2.5: the lower limit depends on the
            // row.
            EXPECT_FALSE(g->EditCell(3, 4, "-1"));
        }
        // The upper limit itself is allowed; one more is refused below, and the saved value stays
        // 2000.
        EXPECT_TRUE(g->EditCell(12, 8, "2000"));
        { // told: the column, the text and why
            ScriptedPrompter told;
            told.expectMessage(IDOK, "was not taken");
            EXPECT_FALSE(g->EditCell(12, 8, "2001"));
        }
        // A cell emptied by the user holds no number.
        EXPECT_TRUE(g->EditCell(5, 3, ""));
    });
    const CMasters saved = Saved();
    EXPECT_EQ(saved.metmod[0][2], -2.5f);
    EXPECT_EQ(saved.metmod[7][11], 2000.0f);
    // The emptied cell, column 5 of row 3, is stored as 0 and not as the neutral 100.
    EXPECT_EQ(saved.metmod[2][4], 0.0f);
    // Had the sheet read this cell back from its text, 100.12 would have been saved.
    EXPECT_EQ(saved.metmod[6][0], 100.123456f); // untouched: exactly as stored
    EXPECT_EQ(saved.metmod[3][3], 100.0f);
    EXPECT_STREQ(saved.scenarioDescription, "What-if fixture");
}

// Apply is grey until the user changes something on either page, takes the
// change and goes grey again; Cancel afterwards leaves the file as it was.
TEST_F(WhatIfTest, ApplyIsOfferedAfterAnEditOnEitherPage)
{
    // Taken before the sheet opens. Two changes are applied and a third is left pending, yet the
    // file must equal this image after Cancel, so Apply may not write to the file.
    const std::string before = Image();
    Run(
        CMyPropertySheet6::kDrivingPage,
        [](CMyPropertySheet6& sheet) {
            EXPECT_FALSE(sheet.IsApplyEnabled());
            ASSERT_TRUE(sheet.m_page16.Grid()->EditCell(2, 3, "1.5"));
            EXPECT_TRUE(sheet.IsApplyEnabled());
            EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
            EXPECT_FALSE(sheet.IsApplyEnabled());

            // Changing the page fills its controls, which must not count as an edit by the user.
            ASSERT_TRUE(sheet.SetActivePage(CMyPropertySheet6::kManagementPage));
            EXPECT_FALSE(sheet.IsApplyEnabled()) << "showing a page is no edit";
            sheet.m_page26.SetDlgItemText(P26::IDC_IRRIGATION, "90");
            EXPECT_TRUE(sheet.IsApplyEnabled());
            EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
            EXPECT_FALSE(sheet.IsApplyEnabled());
            sheet.m_page26.SetDlgItemText(P26::IDC_TILLAGE_SHIFT, "3");
            EXPECT_TRUE(sheet.IsApplyEnabled());
        },
        PSBTN_CANCEL);
    EXPECT_EQ(Image(), before);
}

TEST_F(WhatIfTest, ManagementPageShowsOneRowPerPesticide)
{
    Run(CMyPropertySheet6::kManagementPage, [](CMyPropertySheet6& sheet) {
        P26& page = sheet.m_page26;
        EXPECT_TRUE(page.GetDlgItem(P26::IDC_PEST1)->IsWindowVisible());
        EXPECT_TRUE(page.GetDlgItem(P26::IDC_PEST2_PCT)->IsWindowVisible());
        // The site has two pesticides, so the third row is hidden together with its name.
        EXPECT_FALSE(page.GetDlgItem(P26::IDC_PEST3)->IsWindowVisible());
        EXPECT_FALSE(page.GetDlgItem(P26::IDC_PEST3_NAME)->IsWindowVisible());
        EXPECT_EQ(page.GetDlgItemText(P26::IDC_PEST1_NAME), "Atrazine");
        EXPECT_EQ(page.GetDlgItemText(P26::IDC_PEST2_NAME), "Metolachlor");
        EXPECT_EQ(page.GetDlgItemText(P26::IDC_FERT_UREA), "100");
        page.SetDlgItemText(P26::IDC_FERT_UREA, "80");
        // Percentages take decimals; the shifts below are whole numbers, and 50 is the highest one
        // allowed.
        page.SetDlgItemText(P26::IDC_PEST2, "150.5");
        page.SetDlgItemText(P26::IDC_TILLAGE_SHIFT, "-7");
        page.SetDlgItemText(P26::IDC_MANURE_SHIFT, "50");
    });
    const CMasters saved = Saved();
    EXPECT_EQ(saved.pctFertUrea, 80.0f);
    EXPECT_EQ(saved.pctPesticide[1], 150.5f);
    // The page has to carry the hidden slot through its OK; otherwise the 55 would be lost.
    EXPECT_EQ(saved.pctPesticide[2], 55.0f); // hidden, still saved as it was
    EXPECT_EQ(saved.shiftTillage, -7);
    EXPECT_EQ(saved.shiftManure, 50);
}

TEST_F(WhatIfTest, OutOfRangeKeepsThePageOpenAndCancelSavesNothing)
{
    const std::string before = Image();
    ScriptedPrompter script;
    // One message is expected, from the OK pressed inside the edit. The Cancel that Run presses
    // afterwards must close the sheet without another.
    script.expectMessage(IDOK, "Please enter an integer between -50 and 50.");
    EXPECT_EQ(Run(
                  CMyPropertySheet6::kManagementPage,
                  [](CMyPropertySheet6& sheet) {
                      // One past the limit of 50.
                      sheet.m_page26.SetDlgItemText(P26::IDC_FERT_SHIFT, "51");
                      sheet.PressButton(PSBTN_OK);
                      // The refused OK leaves the sheet open on the management page, index 1,
                      // where the wrong value can be corrected.
                      EXPECT_FALSE(sheet.IsEnded());
                      EXPECT_EQ(sheet.GetActiveIndex(), 1);
                  },
                  PSBTN_CANCEL),
              IDCANCEL);
    EXPECT_EQ(Image(), before);
}

// Reset changes only the dialog's copy: Cancel leaves "qvzzzz.004" byte for
// byte, a sheet opened after it shows the reset values and saves them on its
// OK, and the dialog's OK saves a Reset no sheet saved.
TEST_F(WhatIfTest, ResetIsSavedOnlyByAnOk)
{
    // Puts a value other than 0 into the file first, so that a reset written too early would show.
    Run(CMyPropertySheet6::kManagementPage,
        [](CMyPropertySheet6& sheet) { sheet.m_page26.SetDlgItemText(P26::IDC_IRRIGATION_SHIFT, "9"); });
    ASSERT_EQ(Saved().shiftIrrigation, 9);
    const std::string edited = Image();

    // The dialog works on this scenario's own copy of the records. It is copied after the Run
    // above, so it starts with a shift of 9.
    Scenario scenario(dir.path());
    scenario.Records() = *records;
    // Builds a new dialog for each use, so a Reset held in one dialog's copy cannot reach the
    // next.
    const auto openDialog = [&](const std::function<void(CSimAdjust&)>& use) {
        CSimAdjust dlg(scenario);
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_EQ(dlg.GetWindowText(), "Simulation Adjustments");
        use(dlg);
    };
    // Counts the sheets opened and doubles as the expected page: 0 for the driving button, then 1
    // for the management button. The check for 2 afterwards proves that the hook ran for both.
    int sheets = 0;
    openDialog([&](CSimAdjust& dlg) {
        // Each Adjustments button opens the sheet on its own page.
        ModalHookScope hook([&](CDialog& d) {
            auto& sheet = dynamic_cast<CMyPropertySheet6&>(d);
            EXPECT_EQ(sheet.GetActiveIndex(), sheets++);
            sheet.PressButton(PSBTN_CANCEL);
        });
        dlg.GetDlgItemAs<CButton>(CSimAdjust::IDC_DRIVING)->Click();
        dlg.GetDlgItemAs<CButton>(CSimAdjust::IDC_MANAGEMENT)->Click();
        dlg.GetDlgItemAs<CButton>(CSimAdjust::IDC_RESET)->Click();
        dlg.GetDlgItemAs<CButton>(IDCANCEL)->Click();
        EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    });
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(Image(), edited);
    // The records in memory must escape the cancelled Reset as well, not just the file.
    EXPECT_EQ(scenario.Records().masters.shiftIrrigation, 9);

    // After a Reset the sheet shows it, and its OK with no edit saves it.
    openDialog([&](CSimAdjust& dlg) {
        // The Reset is clicked before the hook is set and before the sheet opens, so the sheet has
        // to take its values from the dialog's copy and not from the file, which still holds 9.
        dlg.GetDlgItemAs<CButton>(CSimAdjust::IDC_RESET)->Click();
        ModalHookScope hook([&](CDialog& d) {
            auto& sheet = dynamic_cast<CMyPropertySheet6&>(d);
            EXPECT_EQ(sheet.m_page26.GetDlgItemText(P26::IDC_IRRIGATION_SHIFT), "0");
            sheet.PressButton(PSBTN_OK);
        });
        dlg.GetDlgItemAs<CButton>(CSimAdjust::IDC_MANAGEMENT)->Click();
        // The sheet's OK has already written the file while the dialog is still open. The dialog's
        // Cancel that follows does not take this back.
        EXPECT_EQ(Saved().shiftIrrigation, 0);
        dlg.GetDlgItemAs<CButton>(IDCANCEL)->Click();
    });
    EXPECT_EQ(Saved().shiftIrrigation, 0);

    // The dialog's OK saves a Reset no sheet saved.
    Run(CMyPropertySheet6::kManagementPage,
        [](CMyPropertySheet6& sheet) { sheet.m_page26.SetDlgItemText(P26::IDC_IRRIGATION_SHIFT, "7"); });
    // Run changed the fixture's records and the file, not this scenario, so the shift of 7 has to
    // be copied over by hand.
    scenario.Records() = *records;
    openDialog([&](CSimAdjust& dlg) {
        dlg.GetDlgItemAs<CButton>(CSimAdjust::IDC_RESET)->Click();
        // Reset alone writes nothing; the file still has 7 until the OK below.
        EXPECT_EQ(Saved().shiftIrrigation, 7);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    const CMasters saved = Saved();
    EXPECT_EQ(saved.shiftIrrigation, 0);
    // Reset reaches the unused pesticide slot too: the 55 from SetUp becomes 100.
    EXPECT_EQ(saved.pctPesticide[2], 100.0f);
    EXPECT_EQ(saved.metmod[6][0], 100.0f);
    EXPECT_STREQ(saved.scenarioDescription, "What-if fixture");
    // The OK updates the scenario in memory along with the file, so a later dialog starts from the
    // reset values.
    EXPECT_EQ(scenario.Records().masters.shiftIrrigation, 0);
}

// Draws both pages and the dialog and saves them as pictures to look at. No pixels are compared;
// the test itself fails on an empty picture of a page or a dialog that does not open.
TEST_F(WhatIfTest, Screenshots)
{
    Run(CMyPropertySheet6::kDrivingPage, [](CMyPropertySheet6& sheet) {
        for (int p = 0; p < 2; ++p) {
            sheet.SetActivePage(p);
            // Uses the sheet's preferred size, but at least 900 by 520.
            sheet.resize(sheet.sizeHint().expandedTo(QSize(900, 520)));
            const QImage shot = sheet.grab().toImage();
            EXPECT_FALSE(shot.isNull());
            shot.save(QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/whatif_page" +
                                             std::to_string(p + 1) + ".png"));
        }
        // Closes the sheet with Cancel here because the button Run presses by default is OK.
        sheet.PressButton(PSBTN_CANCEL);
    });
    Scenario scenario(dir.path());
    CSimAdjust dlg(scenario);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.resize(dlg.sizeHint());
    dlg.grab().toImage().save(QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/simadjust.png"));
}

// Site Description's OK keeps the county in the scenario's settings until
// Save Scenario: What If works on those settings, so neither its OK nor
// Reset All puts the stored county back.
TEST_F(WhatIfTest, SettingsNotYetSavedAreKeptThroughTheSheetAndReset)
{
    // These two are set in memory and not in the file, like settings waiting for Save Scenario.
    std::strcpy(records->masters.county, "Story");
    std::strcpy(records->masters.fieldNumber, "F7");
    EXPECT_EQ(Run(CMyPropertySheet6::kManagementPage,
                  [](CMyPropertySheet6& sheet) { sheet.m_page26.SetDlgItemText(P26::IDC_FERT_UREA, "80"); }),
              IDOK);
    EXPECT_STREQ(records->masters.county, "Story");
    EXPECT_EQ(records->masters.pctFertUrea, 80.0f);
    // The OK writes the whole settings record, so the waiting county reaches the file along with
    // the 80.
    EXPECT_STREQ(Saved().county, "Story");

    // Works on a copy of the records in memory. Starting from the file instead would drop settings
    // that are not saved yet.
    CMasters reset = records->masters;
    ResetWhatIfModifiers(reset);
    ASSERT_TRUE(SaveWhatIfSettings(dir.path(), reset, *records).ok);
    // A successful save also puts the new settings into the records passed in, so memory and file
    // agree again.
    EXPECT_EQ(records->masters.pctFertUrea, 100.0f);
    EXPECT_STREQ(records->masters.county, "Story");
    EXPECT_STREQ(records->masters.fieldNumber, "F7");
    EXPECT_STREQ(Saved().county, "Story");
    EXPECT_EQ(Saved().pctFertUrea, 100.0f);
}
