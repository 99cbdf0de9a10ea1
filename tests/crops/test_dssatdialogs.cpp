/*
 * Drives the cultivar selection dialog and the simulation control dialog against a copy of the
 * database and a scenario folder, both temporary. Tests set controls by number, send the notices a
 * user's action would cause, press a button and then look at the files left in the scenario.
 * Questions and messages are answered by a ScriptedPrompter, which needs its answers queued before
 * the step that asks. OK in the selection dialog writes the cultivars and refreshes the control
 * files, while OK in the simulation control dialog writes the control file of one species.
 */
#include "crops/dssatselection.h"
#include "crops/dssatsimcntrl.h"

#include "modalhookscope.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "scripted_prompter.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "tempdir.h"

#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>

using D = CDssatSelection;
using S = CDssatSimCntrl;

namespace {

// Spelled out here, so the test compares the file with a fixed text and not with the constant of
// the code that writes it.
const std::string kRule = "====================================================";

// A database folder with our DSSAT files and an empty scenario folder; the
// scenario's soil is one horizon down to 151 cm.
class DssatDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nivor::MakeDirectory(scenario).ok);
        // Works on a copy, which lets a test add or delete database files without touching the
        // source tree.
        ASSERT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/data/DSSAT", dir.file("db/DSSAT")).ok);
        site->nhor = 1;
        // The depth of 151 cm gives nine root layers, the last of them only 1 cm thick.
        site->horthk[0] = 151;
    }

    // Gives a path relative to the temporary folder, as its read and write take it; the dialogs
    // get the full path in scenario instead.
    std::string Scen(const std::string& name) const { return "scen/" + name; }
    std::vector<std::string> ScenarioFiles() const
    {
        return nivor::FindFilesToList(scenario, "*", nivor::FindKind::Files);
    }

    // Opens the dialog without running it modally, so the test keeps control. The caller owns the
    // dialog and may inspect it after it has ended.
    std::unique_ptr<D> Open() const
    {
        auto dlg = std::make_unique<D>(*site, scenario, database);
        EXPECT_TRUE(dlg->InitForTest());
        return dlg;
    }

    static std::vector<std::string> Tabs(D& dlg)
    {
        std::vector<std::string> tabs;
        auto* t = dlg.GetDlgItemAs<CTabCtrl>(D::IDC_TABS);
        for (int i = 0; i < t->GetItemCount(); ++i)
            tabs.push_back(t->GetItemText(i));
        return tabs;
    }

    // Selects the species and then sends the change notice itself, since it is the notice that
    // makes the dialog load the species' cultivars.
    static void ChooseSpecies(D& dlg, const std::string& species)
    {
        auto* combo = dlg.GetDlgItemAs<CComboBox>(D::IDC_SPECIES);
        combo->SetCurSel(combo->FindStringExact(-1, species));
        dlg.SendNotify(Notify::SelChange, D::IDC_SPECIES);
    }

    // Takes the position in the cultivar list, not a tab number, and assumes that a species has
    // been chosen.
    static void Add(D& dlg, int entry)
    {
        auto* combo = dlg.GetDlgItemAs<CComboBox>(D::IDC_CULTIVAR);
        combo->SetCurSel(entry);
        dlg.SendNotify(Notify::SelChange, D::IDC_CULTIVAR);
        dlg.GetDlgItemAs<CButton>(D::IDC_ADD)->Click();
    }

    // Goes through the Qt tab bar, so the change reaches the dialog by the same signal as a click.
    // Qt sends it only when the index really changes.
    static void ClickTab(D& dlg, int index)
    {
        qobject_cast<QTabBar*>(dlg.GetDlgItem(D::IDC_TABS)->widget())->setCurrentIndex(index);
    }

    static bool Shown(CDialog& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }

    // Must be declared before the two paths, which are built from it: members are initialised in
    // the order of their declaration.
    TempDir dir;
    const std::string scenario = dir.file("scen");
    const std::string database = dir.file("db"); // the installation's
    std::unique_ptr<CMasterp> site = std::make_unique<CMasterp>();
};

} // namespace

TEST_F(DssatDialogTest, WithoutCultivarsTheControlsAreHiddenAndOkWithoutAChangeWritesNothing)
{
    // Soybean has a control file but no cultivars. Such a file is removed when a change is saved,
    // which makes it a sign of whether OK wrote anything.
    dir.write(Scen("sbdssat.qvx"), "old\n");
    dir.write(Scen("dssat.qvx"), "general\n");
    auto dlg = Open();
    EXPECT_TRUE(Tabs(*dlg).empty());
    for (int id : {int(D::IDC_ADD), int(D::IDC_REMOVE), int(D::IDC_CULTIVAR), int(D::IDC_ECOTYPE), 1385, 1384})
        EXPECT_FALSE(Shown(*dlg, id)) << id;
    // Cultivars come only of the species whose cultivar file the database
    // holds; a simulation control may be set for any named species.
    auto* species = dlg->GetDlgItemAs<CComboBox>(D::IDC_SPECIES);
    ASSERT_EQ(species->GetCount(), 3);
    EXPECT_EQ(species->GetLBText(0), "maize");
    EXPECT_EQ(species->GetLBText(2), "wheat");
    auto* simSpecies = dlg->GetDlgItemAs<CComboBox>(D::IDC_SIM_SPECIES);
    ASSERT_EQ(simSpecies->GetCount(), 28) << "apple is no species to choose";
    EXPECT_EQ(simSpecies->GetLBText(27), "oilcrop-sun");

    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg->GetResult(), IDOK);
    EXPECT_EQ(ScenarioFiles(), (std::vector<std::string>{"dssat.qvx", "sbdssat.qvx"}));
    EXPECT_EQ(dir.read(Scen("sbdssat.qvx")), "old\n");

    // A cultivar added and removed again is no change either; one kept
    // leaves the species without cultivars without their control file.
    auto again = Open();
    ChooseSpecies(*again, "maize");
    Add(*again, 0);
    again->GetDlgItemAs<CButton>(D::IDC_REMOVE)->Click();
    again->GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(ScenarioFiles(), (std::vector<std::string>{"dssat.qvx", "sbdssat.qvx"}));
    auto third = Open();
    ChooseSpecies(*third, "maize");
    Add(*third, 0);
    ScriptedPrompter script;
    // The one message expected is about maize, which now has a cultivar but no control file.
    script.expectMessage(IDOK, "Species: maize");
    third->GetDlgItemAs<CButton>(IDOK)->Click();
    // Saving a change removed the soybean control file, wrote the maize cultivars and left the
    // general control file alone.
    EXPECT_EQ(ScenarioFiles(), (std::vector<std::string>{"dssat.qvx", "mzcer040.cul"}));
}

TEST_F(DssatDialogTest, ScenarioCultivarsAreTabsAndJoinTheDatabaseList)
{
    // PC0001 again under the database's name, and one of the scenario's own.
    dir.write(Scen("mzcer040.cul"), "*MAIZE\n"
                                    "PC0001 2500-2600 GDD    IB0001 111.0 0.500 700.0 700.0 8.00 40.00 200.0 40.00\n"
                                    "MY0001 OWN              IB0009 1.000 2.000\n");
    auto dlg = Open();
    // Tab captions drop the padding that the names carry in the file.
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"PC0001 2500-2600 GDD", "MY0001 OWN"}));
    EXPECT_EQ(dlg->CurrentTab(), 0);
    EXPECT_EQ(dlg->GetDlgItemText(1385), "111.0000") << "a tab shows the scenario's values";
    EXPECT_EQ(dlg->GetDlgItemText(1527).substr(0, 3), "P1 ");
    // The edits of the rows are not numbered in sequence: 1385 is the first coefficient, 1528 the
    // second, and 1372 the third, from where they run on to 1377 for the eighth.
    EXPECT_TRUE(Shown(*dlg, 1377)) << "maize has 8 rows";
    EXPECT_FALSE(Shown(*dlg, 1378));
    EXPECT_TRUE(dlg->GetDlgItemAs<CEdit>(D::IDC_ECOTYPE)->IsReadOnly());
    EXPECT_EQ(dlg->GetDlgItemText(D::IDC_ECOTYPE), "IB0001");
    EXPECT_EQ(dlg->GetDlgItemAs<CComboBox>(D::IDC_SPECIES)->GetCurSel(), 0);

    auto* box = dlg->GetDlgItemAs<CComboBox>(D::IDC_CULTIVAR);
    // PC0001 is in both places and is listed once, so the list has five cultivars of the database
    // and the scenario's own one at the end.
    ASSERT_EQ(box->GetCount(), 6);
    EXPECT_EQ(box->GetLBText(0), "PC0001 2500-2600 GDD    ");
    EXPECT_FLOAT_EQ(dlg->Available()[0].GetCoefficient(0), 160.0f) << "the database's values win";
    EXPECT_EQ(box->GetLBText(5), "MY0001 OWN              ");
    // The file gives two coefficients for MY0001; the other six have been filled in from the maize
    // defaults.
    EXPECT_EQ(dlg->Available()[5].GetCount(), 8);

    // Adding what is already a tab adds nothing; a new one becomes current.
    Add(*dlg, 0);
    Add(*dlg, 0);
    // The double is recognised by its name, although the tab holds 111.0 as its first value and
    // the database entry 160.0.
    EXPECT_EQ(Tabs(*dlg).size(), 2u);
    Add(*dlg, 1);
    EXPECT_EQ(Tabs(*dlg).size(), 3u);
    EXPECT_EQ(dlg->CurrentTab(), 2);
    EXPECT_EQ(dlg->GetDlgItemText(1385), "185.0000");

    // Text typed over the chosen entry names a copy of it.
    dlg->SetDlgItemText(D::IDC_CULTIVAR, "  MY COPY ");
    // The entry chosen before is still the source of the values; the typed text loses its outer
    // blanks.
    dlg->GetDlgItemAs<CButton>(D::IDC_ADD)->Click();
    EXPECT_EQ(Tabs(*dlg).back(), "MY COPY");
    // The typed text shows on the tab, while the cultivar behind it keeps the name of the entry it
    // was copied from.
    EXPECT_EQ(dlg->Selected().back().GetName(), "PC0002 2600-2650 GDD    ");
}

TEST_F(DssatDialogTest, AddWithNothingChosenAndASpeciesWithoutDatabaseFileAreReported)
{
    // A cultivar file there when the dialog opened and gone since: the
    // species is offered, and its file is named when it is chosen.
    dir.write("db/DSSAT/sgcer040.cul", "*SORGHUM\n");
    auto dlg = Open();
    EXPECT_EQ(dlg->GetDlgItemAs<CComboBox>(D::IDC_SPECIES)->GetCount(), 4);
    // Deleted between opening and choosing, so the file is found missing only when the species is
    // chosen.
    ASSERT_TRUE(nivor::DeleteOneFile(dir.file("db/DSSAT/sgcer040.cul")).ok);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Couldn't find DSSAT Cultivar file at\n" + database + "/DSSAT/sgcer040.cul");
    ChooseSpecies(*dlg, "sorghum");
    // Queued after the first message has been used up, since the script is answered in order.
    script.expectMessage(IDOK, "Please select a Species/Cultivar pair before trying to add");
    dlg->GetDlgItemAs<CButton>(D::IDC_ADD)->Click();
    EXPECT_TRUE(Tabs(*dlg).empty());
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
}

TEST_F(DssatDialogTest, RemovingTabsAndEditsKeptAcrossTabs)
{
    auto dlg = Open();
    // The tabs are now two of maize and one of wheat, numbered 0 to 2.
    ChooseSpecies(*dlg, "maize");
    Add(*dlg, 0);
    Add(*dlg, 1);
    ChooseSpecies(*dlg, "wheat");
    Add(*dlg, 0);
    EXPECT_EQ(dlg->GetDlgItemText(1527).substr(0, 4), "P1V ");

    // A value typed on a tab survives leaving it.
    ClickTab(*dlg, 1);
    EXPECT_EQ(dlg->GetDlgItemAs<CComboBox>(D::IDC_SPECIES)->GetCurSel(), 0) << "the tab's species is chosen";
    // The second coefficient of the second maize cultivar; the visit to the wheat tab makes the
    // dialog store it and load it again.
    dlg->SetDlgItemText(1528, "0.333");
    ClickTab(*dlg, 2);
    ClickTab(*dlg, 1);
    EXPECT_EQ(dlg->GetDlgItemText(1528), "0.3330");

    ClickTab(*dlg, 0);
    // Removing the first tab moves the others down by one, so tab 0 is now the former tab 1.
    dlg->GetDlgItemAs<CButton>(D::IDC_REMOVE)->Click();
    ScriptedPrompter script;
    // OK asks about each species that has cultivars and no control file, here two.
    script.expectMessage(IDOK, "Species: maize").expectMessage(IDOK, "Species: wheat");
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"PC0002 2600-2650 GDD", "WH0001 WINTER HARD RED"}));
    EXPECT_EQ(dlg->CurrentTab(), 0);
    EXPECT_EQ(dlg->GetDlgItemAs<CTabCtrl>(D::IDC_TABS)->GetCurSel(), 0);
    EXPECT_EQ(dlg->GetDlgItemText(1385), "185.0000");

    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    // The edited value has reached the file in its five-character form, beside coefficients that
    // were not touched.
    EXPECT_NE(dir.read(Scen("mzcer040.cul")).find("PC0002 2600-2650 GDD    IB0001 185.0 0.333 850.0"),
              std::string::npos);
    EXPECT_EQ(dir.read(Scen("mzcer040.cul")).find("PC0001"), std::string::npos);

    auto again = Open();
    // The second click removes the tab that took the place of the first.
    for (int i = 0; i < 2; ++i)
        again->GetDlgItemAs<CButton>(D::IDC_REMOVE)->Click();
    EXPECT_TRUE(Tabs(*again).empty());
    // With the last tab gone the dialog returns to the state it has without cultivars.
    EXPECT_FALSE(Shown(*again, D::IDC_ADD));
    EXPECT_FALSE(Shown(*again, 1385));
}

TEST_F(DssatDialogTest, AppleCultivarsLoadAndAreWrittenBack)
{
    // Apple is not among the species offered, so its cultivars can come only from a file in the
    // scenario.
    dir.write(Scen("aptre040.cul"), "*APPLE GENOTYPE COEFFICIENTS\n"
                                    "AP0001 ORCHARD          AP0001 13.00 0.200 1.000\n");
    auto dlg = Open();
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"AP0001 ORCHARD"}));
    EXPECT_EQ(dlg->GetDlgItemText(1527).substr(0, 5), "CSDL ");
    // Three coefficients give three rows; the fourth and later ones stay hidden.
    EXPECT_TRUE(Shown(*dlg, 1372));
    EXPECT_FALSE(Shown(*dlg, 1373));
    dlg->SetDlgItemText(1385, "13.5");
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    const std::string text = dir.read(Scen("aptre040.cul"));
    EXPECT_EQ(text.substr(0, text.find('\n')), "*APPLE GENOTYPE COEFFICIENTS");
    // The typed 13.5 is filled up to 13.50, and the other two values are written as they were
    // read.
    EXPECT_NE(text.find("\nAP0001 ORCHARD          AP0001 13.50 0.200 1.000 \n"), std::string::npos) << text;
}

TEST_F(DssatDialogTest, OkWithMaizeOnlyKeepsTheMaizeControlFileAndRefreshesItsBlock)
{
    // Soybean gets no cultivar in this test, so this file must be gone after OK.
    dir.write(Scen("sbdssat.qvx"), "soy\n");
    auto dlg = Open();
    ChooseSpecies(*dlg, "maize");
    Add(*dlg, 0);

    // The maize control file, written from the species box below the tabs.
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "No previous DSSAT control file for scenario: ");
        // Choosing the species opens the control dialog modally, and the call would not return by
        // itself. The hook presses OK in it, and must exist before the notice is sent.
        ModalHookScope hook([](CDialog& d) {
            ASSERT_EQ(d.GetDlgId(), S::IDD);
            d.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        auto* sim = dlg->GetDlgItemAs<CComboBox>(D::IDC_SIM_SPECIES);
        sim->SetCurSel(0);
        dlg->SendNotify(Notify::SelChange, D::IDC_SIM_SPECIES);
    }
    ASSERT_TRUE(nivor::PathExists(dir.file(Scen("mzdssat.qvx"))));
    // The control dialog writes the file without the folder block; the block is added by OK in the
    // selection dialog, as the next step shows.
    EXPECT_EQ(dir.read(Scen("mzdssat.qvx")).find("DATABASE FILE LOCATIONS"), std::string::npos);

    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    EXPECT_EQ(ScenarioFiles(), (std::vector<std::string>{"mzcer040.cul", "mzdssat.qvx"}));
    const std::string control = dir.read(Scen("mzdssat.qvx"));
    // The block names the database and the scenario folder and lists all 28 species files,
    // although maize is the only one in use.
    EXPECT_NE(control.find(kRule + "\n= DATABASE FILE LOCATIONS\n" + kRule + "\n" + database + "/DSSAT/\n" +
                           scenario + "/\n28\nMZCER040\n"),
              std::string::npos)
        << control;

    // Without its control file the species is to be reselected.
    ASSERT_TRUE(nivor::DeleteOneFile(dir.file(Scen("mzdssat.qvx"))).ok);
    auto again = Open();
    ScriptedPrompter script;
    // The message appears even though nothing was changed, because the check for missing control
    // files does not depend on an edit.
    script.expectMessage(IDOK, "Please Reselect Simulation Control for Species: maize\n"
                               "Simulation Control file not found: mzdssat.qvx");
    again->GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(again->GetResult(), IDOK);
    // The missing control file is only reported: the dialog ends, and the cultivars stay.
    EXPECT_TRUE(nivor::PathExists(dir.file(Scen("mzcer040.cul"))));
}

TEST_F(DssatDialogTest, ACoefficientTooWideForItsColumnIsRefusedAndNothingChanges)
{
    // Two coefficients in the file, so the third, edited below, is one filled in from the
    // defaults.
    dir.write(Scen("mzcer040.cul"), "*MAIZE\nPC0001 2500-2600 GDD    IB0001 160.0 0.750\n");
    const std::string before = dir.read(Scen("mzcer040.cul"));
    auto dlg = Open();
    dlg->SetDlgItemText(1372, "123456");
    ScriptedPrompter script;
    // 123456 takes six characters and the column has five. Written anyway, it would push the line
    // out of its columns.
    script.expectMessage(IDOK, "Coefficient 3 of cultivar \"PC0001 2500-2600 GDD\"");
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    // The dialog stays open, so the user can correct the value without losing other edits.
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(dir.read(Scen("mzcer040.cul")), before);
}

TEST_F(DssatDialogTest, SimulationControlFromTheDefaultFileAndTheSoil)
{
    {
        // Declining the default file ends the dialog and writes nothing.
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Would you like me to load a default one from the system database directory?");
        S dlg(*site, scenario, database, "soybean");
        // The result is not checked, as declining the question ends the dialog while it is still
        // being set up.
        dlg.InitForTest();
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_EQ(dlg.GetResult(), IDCANCEL);
        EXPECT_TRUE(ScenarioFiles().empty());
    }
    ScriptedPrompter script;
    // Answers the question about the default file with yes; the later message about the range is
    // queued when it is due.
    script.expectMessage(IDYES);
    S dlg(*site, scenario, database, "soybean");
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetDlgItemText(S::IDC_SPECIES), "SOYBEAN");
    // The 0.8 comes from the default control file, which shows that it was loaded.
    EXPECT_EQ(dlg.GetDlgItemText(S::IDC_INOCULATION), "0.8");
    EXPECT_EQ(dlg.IsDlgButtonChecked(1117), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1114), BST_CHECKED) << "phosphorus: no";
    EXPECT_EQ(dlg.IsDlgButtonChecked(S::IDC_USER_SRGF), BST_CHECKED);
    // The depth and the exponent serve the calculation alone, so they are locked while the user's
    // own factors are in force.
    for (int id : {int(S::IDC_CALCULATE), int(S::IDC_MAX_DEPTH), int(S::IDC_EXPONENT)})
        EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;

    // Soil down to 151 cm: nine root layers with the default factors, the
    // last from 150 to 151 cm.
    GridCore& g = dlg.Grid()->Core();
    ASSERT_EQ(dlg.Control().rootLayers, 9);
    // The grid is addressed by column and then row: column 1 holds the depths, column 2 the
    // factors, and row 1 is the first layer.
    EXPECT_EQ(g.value(1, 8), "150");
    EXPECT_EQ(g.value(1, 9), "151");
    EXPECT_EQ(g.value(2, 3), "0.69904488");
    // The depths follow from the soil and are not for editing.
    EXPECT_TRUE(g.isLocked(1, 1));

    // "No, Calculate", 100 cm and 2, then back to "Yes".
    dlg.GetDlgItemAs<CButton>(S::IDC_CALC_SRGF)->Click();
    EXPECT_TRUE(dlg.GetDlgItem(S::IDC_CALCULATE)->IsWindowEnabled());
    dlg.SetDlgItemText(S::IDC_MAX_DEPTH, "100");
    dlg.SetDlgItemText(S::IDC_EXPONENT, "2");
    dlg.GetDlgItemAs<CButton>(S::IDC_CALCULATE)->Click();
    // The middle of the third layer is at 22.5 cm, so the factor is (1 - 22.5 / 100) squared, or
    // 0.600625. The grid shows eight digits of the nearest single-precision value.
    EXPECT_EQ(g.value(2, 3), "0.60062498");
    EXPECT_EQ(g.value(2, 7), "0");
    dlg.GetDlgItemAs<CButton>(S::IDC_USER_SRGF)->Click();
    // Going back brings the loaded factors again; the calculated ones are not kept as the user's.
    EXPECT_EQ(g.value(2, 3), "0.69904488");
    EXPECT_FALSE(dlg.GetDlgItem(S::IDC_CALCULATE)->IsWindowEnabled());

    // A value out of range keeps the dialog open and writes nothing.
    g.setValue(2, 9, "0.125");
    dlg.SetDlgItemText(S::IDC_FERTILITY, "2");
    script.expectMessage(IDOK);
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_TRUE(ScenarioFiles().empty());

    dlg.SetDlgItemText(S::IDC_FERTILITY, "0.5");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg.GetResult(), IDOK);
    const std::string text = dir.read(Scen("sbdssat.qvx"));
    // The 100 and the 2 are saved although the calculated factors were given up, and the third
    // factor is written with seven digits where the grid shows eight.
    for (const char* line : {"\n1  0.5  0.8  1\n", "\nY  Y  Y  N  N  N  N  C\n", "\nN  Y  Y  1  Y  N  Y  Y  N  N  N  1\n",
                             "\n9  100  2  \n1\n1\n0.6990449\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(text.substr(text.size() - 7), "\n0.125\n");

    // Opened again, the file is read without a question.
    S reopened(*site, scenario, database, "soybean");
    // The scenario now has its own control file, so no question is queued for this dialog.
    ASSERT_TRUE(reopened.InitForTest());
    EXPECT_EQ(reopened.Grid()->Core().value(2, 9), "0.125");
    EXPECT_EQ(reopened.GetDlgItemText(S::IDC_MAX_DEPTH), "100");
}

TEST_F(DssatDialogTest, SimulationControlOkWithoutAnEditKeepsTheFileAndAWordIsRefused)
{
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES);
        S dlg(*site, scenario, database, "soybean");
        ASSERT_TRUE(dlg.InitForTest());
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        ASSERT_EQ(dlg.GetResult(), IDOK);
    }
    // A factor with more places than the others, as a user may have saved it.
    std::string saved = dir.read(Scen("sbdssat.qvx"));
    // Starts two characters from the end to step over the final line end, and so finds the one
    // before the last factor.
    const std::size_t last = saved.rfind("\n", saved.size() - 2);
    saved = saved.substr(0, last + 1) + "0.123457\n";
    dir.write(Scen("sbdssat.qvx"), saved);
    {
        S dlg(*site, scenario, database, "soybean");
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_EQ(dlg.Grid()->Core().value(2, 9), "0.123457");
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        ASSERT_EQ(dlg.GetResult(), IDOK);
        // Compares the whole file: a factor shown in the grid and not edited must not be rounded
        // or written in another form.
        EXPECT_EQ(dir.read(Scen("sbdssat.qvx")), saved);
    }
    {
        S dlg(*site, scenario, database, "soybean");
        ASSERT_TRUE(dlg.InitForTest());
        CSpreadSheet3& grid = *dlg.Grid();
        // The grid itself accepts the word; it is OK that checks the factors and names the layer.
        ASSERT_TRUE(grid.EditCell(2, 3, "deep"));
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Soil Root Growth Factor (SRGF), layer 3: ");
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(dir.read(Scen("sbdssat.qvx")), saved);

        ASSERT_TRUE(grid.EditCell(2, 3, "0.55"));
        EXPECT_EQ(grid.Core().value(2, 3), "0.55");
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        ASSERT_EQ(dlg.GetResult(), IDOK);
    }
    const std::string text = dir.read(Scen("sbdssat.qvx"));
    // The corrected factor is saved, and the next check shows that the untouched last one still
    // has its six decimals.
    EXPECT_NE(text.find("\n1\n1\n0.55\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 10), "\n0.123457\n");
}

namespace {

// The ways a user can leave a dialog after a file could not be read: without saving, with OK but
// no change, and with a change after which the question about replacing is answered no or yes.
enum class Step { Cancel, OkWithoutEdit, EditedNo, EditedYes };
const Step kSteps[] = {Step::Cancel, Step::OkWithoutEdit, Step::EditedNo, Step::EditedYes};

} // namespace

TEST_F(DssatDialogTest, ADamagedScenarioCultivarFileIsReplacedOnlyWhenTheUserAgrees)
{
    // Maize cannot be read because of the word in place of its second coefficient; soybean can.
    // Its header line is the user's, so any rewriting of that file would show.
    const std::vector<std::pair<std::string, std::string>> files{
        {"mzcer040.cul", "*MAIZE\nPC0001 2500-2600 GDD    IB0001 160.0 abc\n"},
        {"mzdssat.qvx", "maize control\n"},
        {"sbgro040.cul", "*SOYBEAN\n! the user's own header\nSB0001 MATURITY GROUP 1 SB0101 13.84 0.203\n"},
        {"sbdssat.qvx", "soybean control\n"},
    };
    for (Step step : kSteps) {
        SCOPED_TRACE(int(step));
        // Each step starts from the same four files, whatever the step before has left or removed.
        for (const std::string& name : ScenarioFiles())
            ASSERT_TRUE(nivor::DeleteOneFile(dir.file(Scen(name))).ok);
        for (const auto& [name, text] : files)
            dir.write(Scen(name), text);
        ScriptedPrompter script;
        // Must be queued before the dialog is opened, since the file is read and the message shown
        // at that point.
        script.expectMessage(IDOK, "mzcer040.cul:2: coefficient 2 of \"PC0001 2500-2600 GDD    \": expected a number");
        auto dlg = Open();
        EXPECT_NE(script.messages().at(0).text.find(
                      "\nmzcer040.cul could not be read; saving a change asks before replacing it."),
                  std::string::npos);
        EXPECT_EQ(Tabs(*dlg), std::vector<std::string>{"SB0001 MATURITY GROUP 1"});
        if (step == Step::EditedNo || step == Step::EditedYes) {
            // Changes soybean, not the damaged maize. Saving writes the files of all species
            // together, so the question about maize comes up all the same.
            dlg->SetDlgItemText(1528, "0.300");
            script.expectMessage(step == Step::EditedYes ? IDYES : IDNO,
                                 "mzcer040.cul could not be read and will be replaced by what is shown. Save anyway?");
        }
        dlg->GetDlgItemAs<CButton>(step == Step::Cancel ? IDCANCEL : IDOK)->Click();
        if (step == Step::EditedYes) {
            // What the user agreed to: maize is gone, its control file too.
            EXPECT_EQ(dlg->GetResult(), IDOK);
            EXPECT_EQ(ScenarioFiles(), (std::vector<std::string>{"sbdssat.qvx", "sbgro040.cul"}));
            EXPECT_NE(dir.read(Scen("sbgro040.cul")).find("SB0101 13.84 0.300 \n"), std::string::npos);
            continue;
        }
        // Answering no returns the user to the open dialog with the edit in place; Cancel and OK
        // without a change end it.
        EXPECT_EQ(dlg->IsEnded(), step != Step::EditedNo);
        if (step == Step::EditedNo) {
            EXPECT_NE(script.messages().back().style & MB_DEFBUTTON2, 0u) << "No is the default";
        }
        // All four files must be unchanged byte for byte, the damaged one and the soybean header
        // included.
        for (const auto& [name, text] : files)
            EXPECT_EQ(dir.read(Scen(name)), text) << name;
    }
}

TEST_F(DssatDialogTest, ADamagedControlFileIsReplacedOnlyWhenTheUserAgrees)
{
    std::string damaged = dir.read("db/DSSAT/dssat.qvx");
    damaged.replace(damaged.find("1  1  0.8  1"), 12, "1  1  high  1");
    for (Step step : kSteps) {
        SCOPED_TRACE(int(step));
        // Puts the damaged file back, as the step that answers yes replaces it.
        dir.write(Scen("mzdssat.qvx"), damaged);
        ScriptedPrompter script;
        script.expectMessage(IDOK, dir.file(Scen("mzdssat.qvx")) + ":6: expected a number, found \"high\"");
        S dlg(*site, scenario, database, "maize");
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_NE(script.messages().at(0).text.find("\nThe dialog shows the default values of the database's "
                                                    "control file.\nmzdssat.qvx could not be read; saving a change "
                                                    "asks before replacing it."),
                  std::string::npos)
            << script.messages().at(0).text;
        // The value comes from the database's control file, because the scenario's own has a word
        // in this place.
        EXPECT_EQ(dlg.GetDlgItemText(S::IDC_INOCULATION), "0.8");
        if (step == Step::EditedNo || step == Step::EditedYes) {
            dlg.SetDlgItemText(S::IDC_FERTILITY, "0.5");
            script.expectMessage(step == Step::EditedYes ? IDYES : IDNO,
                                 "mzdssat.qvx could not be read and will be replaced by what is shown. Save anyway?");
        }
        dlg.GetDlgItemAs<CButton>(step == Step::Cancel ? IDCANCEL : IDOK)->Click();
        if (step == Step::EditedYes) {
            EXPECT_EQ(dlg.GetResult(), IDOK);
            // The new file holds the edited 0.5 beside the 0.8 that was shown in place of the
            // word, so what is saved is what the user saw.
            EXPECT_NE(dir.read(Scen("mzdssat.qvx")).find("\n1  0.5  0.8  1\n"), std::string::npos);
            continue;
        }
        EXPECT_EQ(dlg.IsEnded(), step != Step::EditedNo);
        // In the other three cases the damaged file is kept exactly, so the user can still repair
        // it by hand.
        EXPECT_EQ(dir.read(Scen("mzdssat.qvx")), damaged);
    }
}
