// The scenario window's Site Description command runs the site sheet on the
// open scenario and saves only when the sheet ends with OK.

#include "app/inputcommands.h"

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/scenarionew.h"
#include "app/scenarioview.h"
#include "input/sitedescriptionsheet.h"
#include "platform/dialog.h"
#include "platform/prompter.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include "appfixture.h"
#include "tempdir.h"

#include <QCoreApplication>

using namespace nivor;

namespace {

class InputCommandsTest : public AppTest {
protected:
    // The window and its commands are set up before the example is opened, and the null check
    // stops a test from running without an open scenario.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartApp());
        InstallScenarioWindow();
        RegisterInputCommands();
        ASSERT_NE(OpenExampleScenario(m_project.path()), nullptr);
    }

    // Undoes what SetUp and the test installed application-wide, then hands over to the base
    // class. The hook goes first because its lambdas hold references to locals of a test body that
    // has already ended.
    void TearDown() override
    {
        SetModalHook(nullptr);
        CScenarioView::PlugCommand(ID_SITE_DESCRIPTION, nullptr);
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        AppTest::TearDown();
    }

    // Reads one image file from the open scenario's folder as raw bytes, so that two calls can be
    // compared to tell whether a command wrote something different.
    std::string Image() const
    {
        std::string bytes;
        ReadFileBytes(JoinPath(OpenScenarioDir(), "qvzzzz.000"), bytes);
        return bytes;
    }

    TempDir m_project;
};

TEST_F(InputCommandsTest, SiteDescriptionSavesOnOkOnly)
{
    const std::string before = Image();
    int sheets = 0;
    SetModalHook([&](CDialog& dlg) {
        ++sheets;
        auto* sheet = dynamic_cast<CMyPropertySheet*>(&dlg);
        ASSERT_NE(sheet, nullptr);
        // The record is changed before Cancel so that there is something to lose: the image must
        // still equal the bytes read before the command.
        sheet->Records().masterp.nhor = 2; // an edit the sheet would make
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(theApp.m_pMainWnd->SendCommand(ID_SITE_DESCRIPTION));
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(Image(), before);

    // Replaces the first hook but keeps the same counter, so a total of 2 means each command
    // opened exactly one sheet.
    SetModalHook([&](CDialog& dlg) {
        ++sheets;
        ScenarioRecords& edited = dynamic_cast<CMyPropertySheet&>(dlg).Records();
        SetRecordText(edited.masters.scenarioDescription, "Edited in the sheet");
        dlg.EndDialog(IDOK);
    });
    EXPECT_TRUE(theApp.m_pMainWnd->SendCommand(ID_SITE_DESCRIPTION));
    EXPECT_EQ(sheets, 2);
    CScenarioView* view = qobject_cast<CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView());
    ASSERT_NE(view, nullptr);
    // The OK path is judged by what the scenario window shows, so the edited record has to reach
    // the view as well.
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_DESCRIPTION), "Edited in the sheet");
}

} // namespace
