// Looking is not editing: every sheet and dialog the scenario window's menus
// open, with the real pages the workbench registers, is shown tab by tab,
// closed with OK without an edit, opened again, shown tab by tab and
// cancelled. Every file of the scenario keeps its bytes and its time, and the
// window's records stay what the files hold: on the example, and on a
// scenario with unusual but valid values (codes 0, floats that eight digits
// do not give back, rows left empty).

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/scenarioview.h"
#include "crops/cropselection.h"
#include "input/generalinfopage.h"
#include "input/horizondescriptionpage.h"
#include "input/hydrauliccontrolpage.h"
#include "input/advmicropores.h"
#include "input/initialprofilepage.h"
#include "input/miscoutputpage.h"
#include "input/nutrientspage.h"
#include "input/petpage.h"
#include "input/soilhydraulicspage.h"
#include "input/soilphysicalpage.h"
#include "management/fertilizerapplication.h"
#include "management/irrigationmanagement.h"
#include "management/plantcrop.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/prompter.h"
#include "platform/propertysheet.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/soilproperties.h"
#include "shared/store.h"

#include "examplejourney.h"
#include "modalhookscope.h"
#include "scenariorecordsfixture.h"

#include <QCoreApplication>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace nivor;

namespace {

// Every box is answered as Enter answers it and remembered: what a sheet
// says on the way (the example was never run) is no edit.
class AnsweringPrompter : public Prompter {
public:
    AnsweringPrompter() : m_previous(SetPrompter(this)) {}
    ~AnsweringPrompter() override { SetPrompter(m_previous); }
    int messageBox(const MessageRequest& r) override
    {
        texts.push_back(r.text);
        return DefaultAnswer(r);
    }
    std::vector<std::string> chooseFiles(const FileRequest& r) override
    {
        ADD_FAILURE() << "file chooser: " << r.title;
        return {};
    }
    std::string chooseFolder(const FolderRequest& r) override
    {
        ADD_FAILURE() << "folder chooser: " << r.title;
        return {};
    }
    int popupMenu(const PopupRequest&) override { return 0; }
    bool openInViewer(const ViewerRequest&) override { return false; }
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }

    std::vector<std::string> texts;

private:
    Prompter* m_previous;
};

struct FileState {
    std::string bytes;
    long long time = 0;
    bool operator==(const FileState&) const = default;
};

std::map<std::string, FileState> Files(const std::string& folder)
{
    std::map<std::string, FileState> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file())
            continue;
        FileState s;
        ReadFileBytes(e.path().string(), s.bytes);
        s.time = std::filesystem::last_write_time(e.path()).time_since_epoch().count();
        all[std::filesystem::relative(e.path(), folder).string()] = s;
    }
    return all;
}

std::size_t FirstDifference(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Files the workbench makes when a page is shown and they are missing, as
// the pages' design asks: the erosion page's "Grisel.dat" on OK, the
// irrigation page's rule grids when it is first shown, and a quick crop
// family's template, which its "Add ... Parameters" button copies in and
// the editor's OK keeps as the addition.
bool MadeWhenMissing(const std::string& name)
{
    static const std::set<std::string> made = {"Grisel.dat",     "ITSpecific.ss2", "ITInterval.ss2",
                                               "ITDepletion.ss2", "ITDeficit.ss2",  "ITCanopy.ss2",
                                               "IT3Opt.ss2",      "qckplnt.dat",    "qckturf.dat",
                                               "qcktree.dat"};
    return made.count(name) != 0;
}

// The images whose records differ ("" when none): "0 3" for the site and
// output records.
std::string DifferentImages(const ScenarioRecords& a, const ScenarioRecords& b)
{
    const bool same[7] = {RecordBytes(a.masterp) == RecordBytes(b.masterp),
                          RecordBytes(a.masteri) == RecordBytes(b.masteri),
                          RecordBytes(a.masterm) == RecordBytes(b.masterm),
                          RecordBytes(a.mastero) == RecordBytes(b.mastero),
                          RecordBytes(a.masters) == RecordBytes(b.masters),
                          RecordBytes(a.pest) == RecordBytes(b.pest),
                          RecordBytes(a.distInput) == RecordBytes(b.distInput)};
    std::string out;
    for (int k = 0; k < 7; ++k)
        if (!same[k])
            out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
}

// Every file of `before` with its bytes and time in `after`, and no file
// more but those the pages make when they are missing.
void ExpectSameFiles(const std::map<std::string, FileState>& before, const std::map<std::string, FileState>& after)
{
    for (const auto& [name, state] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            ADD_FAILURE() << name << " was removed";
        else if (it->second.bytes != state.bytes)
            ADD_FAILURE() << name << " changed, first at byte " << FirstDifference(state.bytes, it->second.bytes);
        else if (it->second.time != state.time)
            ADD_FAILURE() << name << " was written again";
    }
    for (const auto& [name, state] : after)
        if (!before.count(name) && !MadeWhenMissing(name))
            ADD_FAILURE() << name << " appeared";
}

struct MenuCase {
    const char* name;
    int command;
};

// The scenario window's commands that open sheets and dialogs on the
// scenario's input.
const MenuCase kMenus[] = {
    {"Site Description", ID_SITE_DESCRIPTION},
    {"Initial System State", ID_INITIAL_STATE},
    {"Residue Condition", ID_RESIDUE_STATE},
    {"Management Practices", ID_MANAGEMENT_PRACTICES},
    {"Edit DSSAT40 Paramaters", ID_EDIT_DSSAT},
    {"Program Output Control", ID_SELECT_OUTPUT},
    {"What If", ID_WHAT_IF},
    {"Experimental Data", ID_EDIT_EXPERIMENTAL_DATA},
    {"PEST - Data Entry", ID_PEST_INPUT},
    {"PEST - Run Controls", ID_PEST_RUN},
    {"Distributed Input - Ranges", ID_DIST_INPUT_RANGE},
    {"Run Distributed Input", ID_DIST_INPUT_RUN},
};

// The buttons of sheet pages that open a dialog of their own, by the
// page's dialog id: each is pressed when its page is shown, and what it opens
// is looked at and closed as the sheet is.
struct SubDialogCase {
    int page;
    int button;
    const char* opens;
};
const SubDialogCase kSubDialogs[] = {
    {CMyPropertyPage1::IDD, CMyPropertyPage1::IDC_CO2_INPUT, "CO2"},
    {CMyPropertyPage2::IDD, CMyPropertyPage2::IDC_CHOOSE_NEW_SOIL, "soil database"},
    {CMyPropertyPage2::IDD, CMyPropertyPage2::IDC_BROWSE_NODES, "node browser"},
    {CMyPropertyPage3::IDD, CMyPropertyPage3::IDC_ADVANCED_RICHARDS, "advanced hydraulics"},
    {CMyPropertyPage4::IDD, CMyPropertyPage4::IDC_ADVANCED_MACROPORES, "macropores"},
    {CMyPropertyPage4::IDD, CMyPropertyPage4::IDC_SPECIFIED_MICROPOROSITY, "microporosity"},
    {CMyPropertyPage5::IDD, CMyPropertyPage5::IDC_HEAD_GATE, "head gate"},
    {CMyPropertyPage7::IDD, CMyPropertyPage7::IDC_CANOPY_DATA, "canopy data"},
    {CMyPropertyPage7::IDD, CMyPropertyPage7::IDC_PLASTIC_PROP, "plastic cover"},
    {CMyPropertyPage8::IDD, CMyPropertyPage8::IDC_EDIT_DETAILED, "detailed nutrients"},
    {CMyPropertyPage44::IDD, CMyPropertyPage44::IDC_BROWSE_NODES, "node browser"},
    {CMyPropertyPage22::IDD, CMyPropertyPage22::IDC_INIT_WIZARD, "initialisation wizard"},
    {CCropSelection::IDD, CCropSelection::IDC_CROP_PARAMETERS, "crop parameters"},
    {CCropSelection::IDD, CCropSelection::IDC_GENERIC_EDITOR, "generic crops"},
    {CCropSelection::IDD, CCropSelection::IDC_DSSAT_EDITOR, "DSSAT crops"},
    {CCropSelection::IDD, CCropSelection::IDC_HERMES_EDITOR, "HERMES crops"},
    {CCropSelection::IDD, CCropSelection::IDC_QUICK_PLANT_EDITOR, "quick plants"},
    {CCropSelection::IDD, CCropSelection::IDC_QUICK_TURF_EDITOR, "quick turf"},
    {CCropSelection::IDD, CCropSelection::IDC_QUICK_TREE_EDITOR, "quick trees"},
    {CPlantCrop::IDD, CPlantCrop::IDC_CUTTING, "cutting"},
    {CFertilizerApplication::IDD, CFertilizerApplication::IDC_BMP_OPTIONS, "BMP"},
    {CIrrigationManagement::IDD, CIrrigationManagement::IDC_EDIT_EVENTS, "irrigation rules"},
    {305, 1845, "PEST advanced settings"},
    {308, 1925, "tied horizons"},
    {325, 1928, "tied horizons"},
    {357, 2236, "1/3 bar distribution"},
    {357, 2237, "15 bar distribution"},
};

class LookingJourney : public ExampleJourney {
protected:
    std::string Folder() const { return JoinPath(Cwd(), "Loam Maize"); }

    // Shows every tab of a sheet (and presses the buttons of the What If
    // dialog that open its sheets), then ends it with OK or Cancel. A
    // dialog whose OK computes new values is looked at and cancelled.
    void Look(CDialog& dlg, bool ok)
    {
        ++depth;
        LookAt(dlg, ok && dlg.GetDlgId() != CAdvMicropores::IDD);
        --depth;
    }

    void LookAt(CDialog& dlg, bool ok)
    {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(&dlg)) {
            std::string tabs;
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                EXPECT_TRUE(sheet->SetActivePage(i)) << sheet->GetTabText(i);
                tabs += sheet->GetTabText(i) + "|";
                PressSubDialogButtons(*sheet, *sheet->GetPage(i));
            }
            shown.push_back(sheet->GetWindowText() + ": " + tabs);
            // A wizard's Finish computes new values: looking ends with Cancel.
            const std::size_t told = answers ? answers->texts.size() : 0;
            sheet->PressButton(ok && !sheet->IsWizard() ? PSBTN_OK : PSBTN_CANCEL);
            if (!sheet->IsEnded()) {
                // A sheet a page opened may refuse a stored value beyond its
                // limits, if it says so; Cancel must then change nothing.
                if (depth == 1 || !answers || answers->texts.size() == told)
                    ADD_FAILURE() << sheet->GetWindowText() << " stayed open";
                sheet->PressButton(PSBTN_CANCEL);
            }
            return;
        }
        shown.push_back("dialog " + std::to_string(dlg.GetDlgId()) + ": " + dlg.GetWindowText());
        for (int id : {int(CSimAdjust_Driving), int(CSimAdjust_Management)})
            if (dlg.GetDlgId() == kSimAdjustId && dlg.GetDlgItem(id))
                dlg.GetDlgItemAs<CButton>(id)->Click();
        if (auto* button = dlg.GetDlgItemAs<CButton>(ok ? IDOK : IDCANCEL))
            button->Click();
        if (!dlg.IsEnded())
            dlg.EndDialog(ok ? IDOK : IDCANCEL);
    }

    // The page's buttons that open a dialog, each looked at in turn (the
    // dialog ended as its sheet is); a button that opened nothing is said.
    // Looking changes nothing, so the sheet's Apply stays off.
    void PressSubDialogButtons(CPropertySheet& sheet, CPropertyPage& page)
    {
        for (const SubDialogCase& c : kSubDialogs) {
            auto* button = c.page == page.GetDlgId() ? page.GetDlgItemAs<CButton>(c.button) : nullptr;
            if (!button || !button->IsWindowEnabled())
                continue;
            const std::size_t before = shown.size();
            button->Click();
            QCoreApplication::processEvents();
            if (shown.size() > before)
                opened.insert(c.opens);
            else
                ADD_FAILURE() << c.opens << " (button " << c.button << ") opened nothing";
            EXPECT_FALSE(sheet.IsApplyEnabled()) << sheet.GetWindowText() << ": Apply after the " << c.opens << " dialog";
        }
    }

    // Every menu command twice (OK, then Cancel); every file and the
    // window's records as they were.
    void LookAtEverything()
    {
        CScenarioView* view = qobject_cast<CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView());
        ASSERT_NE(view, nullptr);
        // Opening points the weather files at this folder: saved, the
        // window's records and the files agree.
        {
            AnsweringPrompter answers;
            ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
            QCoreApplication::processEvents();
        }
        // The calibration and distributed-input sheets open only on a scenario that has been run.
        ASSERT_TRUE(RunScenarioFromMenu());
        ASSERT_EQ(DifferentImages(view->GetScenario().Records(), *ReadScenarioRecords(Folder())), "");
        for (const MenuCase& c : kMenus) {
            SCOPED_TRACE(c.name);
            const auto before = Files(Folder());
            for (bool ok : {true, false}) {
                AnsweringPrompter told;
                answers = &told;
                ModalHookScope hook([&](CDialog& dlg) { Look(dlg, ok); });
                shown.clear();
                ChooseScenarioMenuItem(c.command);
                QCoreApplication::processEvents();
                EXPECT_FALSE(shown.empty()) << "nothing opened";
                answers = nullptr;
            }
            ExpectSameFiles(before, Files(Folder()));
            auto files = ReadScenarioRecords(Folder());
            EXPECT_EQ(DifferentImages(view->GetScenario().Records(), *files), "")
                << "the window's records differ from the files";
        }
        for (const SubDialogCase& c : kSubDialogs)
            EXPECT_TRUE(opened.count(c.opens)) << c.opens << " was never looked at";
        // Nothing was edited but the quick crop families added (their OK
        // keeps the template): without those, Exit closes without asking.
        for (const char* added : {"qckplnt.dat", "qckturf.dat", "qcktree.dat"})
            ASSERT_TRUE(DeleteOneFile(JoinPath(Folder(), added)).ok) << added;
        AnsweringPrompter told;
        theApp.m_pMainWnd->SendCommand(ID_EXIT_SCENARIO);
        QCoreApplication::processEvents();
        for (const std::string& text : told.texts)
            EXPECT_EQ(text.find("Save before closing?"), std::string::npos) << text;
        EXPECT_EQ(OpenScenarioView(), nullptr) << "the scenario window stayed open";
    }

    std::vector<std::string> shown;
    std::set<std::string> opened; // the sub-dialogs looked at
    AnsweringPrompter* answers = nullptr; // the boxes of the command being looked at
    int depth = 0;                        // 1 for what a menu opened, 2 for what its page opened...
    static constexpr int kSimAdjustId = 164;
    static constexpr int CSimAdjust_Driving = 1370;
    static constexpr int CSimAdjust_Management = 1069;
};

} // namespace

// Opening shows the light and the records; the copied example's files have
// new times, which is no edit either.
TEST_F(LookingJourney, OpeningTheExampleWritesNothing)
{
    const auto before = Files(Folder());
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    CScenarioView* view = OpenScenarioView();
    ASSERT_NE(view, nullptr);
    view->PostRefreshStatus(); // as an activation does
    QCoreApplication::processEvents();
    ExpectSameFiles(before, Files(Folder()));
}

TEST_F(LookingJourney, EverySheetOfTheExampleShownAndClosedChangesNothing)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    LookAtEverything();
}

TEST_F(LookingJourney, EverySheetOfAnUnusualScenarioShownAndClosedChangesNothing)
{
    {
        auto r = ReadScenarioRecords(Folder());
        CMasterp& p = r->masterp;
        // Floats that "%.8G" does not give back bit for bit (0.010000004
        // reads as 0.0100000044), and some with all the digits a float has.
        p.soilhp[0][kKs] = 0.0100000035f;
        p.soilpp[1][kBulkDensity] = std::nextafter(1.45f, 2.0f);
        p.soilpp[2][kSand] = std::nextafter(0.42f, 1.0f);
        p.mcpor[0][0] = 0.0100000035f;
        // A 1/10-bar content beside the 1/3-bar one, lateral Ksat 0 ("the
        // vertical one"), a microporosity other than the default, heat
        // texture group 0.
        p.soilhp[0][kTheta100] = 0.31f;
        p.clat[0] = 0;
        p.nmicp = 0;
        p.micp[1] = 0.123456789f;
        p.textureGroup[2] = 0;
        CMasterm& m = r->masterm;
        // A second application with BMP options whose codes are 0, nitrate
        // kept though the page empties it, split values on a plain timing.
        m.nappf = 2;
        m.ifpl[1] = 1;
        m.iwfert[1] = 1;
        m.ifmeth[1] = 6;
        m.fno3in[1] = std::nextafter(30.0f, 40.0f);
        m.ibmpap[1] = 0;
        m.ibmpmd[1] = 0;
        m.idsplt[1] = 3;
        m.spltst[1] = 0.25f;
        m.itl[0] = 0;
        // A monthly irrigation limit eight digits do not carry.
        m.irrMaxCount = 1;
        m.irrMaxTable[0][0] = 2021;
        m.irrMaxTable[0][5] = 0.0100000035f;
        ASSERT_TRUE(SaveStores(Folder(), r->masterp, r->masterm).ok);
    }
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    LookAtEverything();
}

// Save As cancelled, New Scenario cancelled and every sheet cancelled, on the
// example as it opened: nothing was edited, so neither New Scenario nor Exit
// asks to save, and no file of the scenario was written.
TEST_F(LookingJourney, CancelledSaveAsAndSheetsLeaveNothingToSave)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const auto before = Files(Folder());
    const auto expectNoSaveQuestion = [](const AnsweringPrompter& told, const char* step) {
        for (const std::string& text : told.texts)
            EXPECT_EQ(text.find("Save before"), std::string::npos) << step << ": " << text;
    };
    for (int command : {ID_SAVE_SCENARIO_AS, ID_NEW_SCENARIO}) {
        AnsweringPrompter told;
        ModalHookScope hook([&](CDialog& dlg) { Look(dlg, false); });
        shown.clear();
        ChooseScenarioMenuItem(command);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown.empty()) << command << ": nothing opened";
        expectNoSaveQuestion(told, command == ID_SAVE_SCENARIO_AS ? "Save As" : "New Scenario");
        ExpectSameFiles(before, Files(Folder()));
    }
    for (const MenuCase& c : kMenus) {
        AnsweringPrompter told;
        answers = &told;
        ModalHookScope hook([&](CDialog& dlg) { Look(dlg, false); });
        ChooseScenarioMenuItem(c.command);
        QCoreApplication::processEvents();
        answers = nullptr;
        expectNoSaveQuestion(told, c.name);
    }
    ExpectSameFiles(before, Files(Folder()));
    AnsweringPrompter told;
    theApp.m_pMainWnd->SendCommand(ID_EXIT_SCENARIO);
    QCoreApplication::processEvents();
    expectNoSaveQuestion(told, "Exit");
    EXPECT_EQ(OpenScenarioView(), nullptr) << "the scenario window stayed open";
    ExpectSameFiles(before, Files(Folder()));
}
