/*
 * A four-page wizard is driven by button presses, and the tests check which page is active, which
 * buttons are offered and how the sheet ends. All pages write their notifications to one log owned
 * by the wizard, which shows the order of calls as well as the calls that did not happen. A press
 * of Next, Back or Finish first asks the active page to let go, which reads and checks its edit
 * field, and only then calls the page's own handler. One test runs the real modal call through a
 * hook; the others initialise the sheet directly.
 */
#include "platform/bitmappicture.h"
#include "platform/ddx.h"
#include "platform/propertypage.h"
#include "platform/propertysheet.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A wizard page with a picture (1500), one float edit (1402, 0 to 10) and
// the buttons it asks for when it becomes active.
class StepPage : public CPropertyPage {
public:
    // A negative value for buttons leaves the sheet's buttons untouched when the page becomes
    // active.
    StepPage(int idd, const std::string& caption, int buttons, Log& log, const std::string& picture)
        : CPropertyPage(idd, DialogTemplate{caption, {{1500, Ctl::Bitmap, picture}, {1402, Ctl::Edit, ""}}}),
          m_buttons(buttons), m_log(log), m_tag(caption)
    {
    }
    float m_factor = 1;
    bool refuseNext = false;
    bool refuseFinish = false;
    // 0 moves on to the following page; another value is the dialog id of the page to show, while
    // -1 is kept for a refusal.
    LRESULT jumpTo = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The transfer has to come before the range check, which tests the value just read from
        // the edit.
        DDX_Text(pDX, 1402, m_factor);
        DDV_MinMaxFloat(pDX, m_factor, 0, 10);
    }
    bool OnSetActive() override
    {
        m_log.push_back("set " + m_tag);
        if (m_buttons >= 0)
            GetParentSheet()->SetWizardButtons(m_buttons);
        return CPropertyPage::OnSetActive();
    }
    bool OnKillActive() override
    {
        // Logged ahead of the base call, so the attempt is recorded even when the field's value is
        // refused.
        m_log.push_back("kill " + m_tag);
        return CPropertyPage::OnKillActive();
    }
    LRESULT OnWizardNext() override
    {
        m_log.push_back("next " + m_tag);
        return refuseNext ? -1 : jumpTo;
    }
    LRESULT OnWizardBack() override
    {
        m_log.push_back("back " + m_tag);
        return 0;
    }
    bool OnWizardFinish() override
    {
        m_log.push_back("finish " + m_tag);
        return !refuseFinish;
    }

private:
    int m_buttons;
    // Refers to the wizard's log, so a page must not outlive the wizard that holds it.
    Log& m_log;
    std::string m_tag;
};

// The file lives in the given directory, so the caller has to keep that directory while the wizard
// uses the picture.
std::string picture(const TempDir& dir)
{
    QImage img(30, 60, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    const std::string path = dir.path() + "/wizard.png";
    img.save(QString::fromStdString(path));
    return path;
}

class ResEqWizard : public CPropertySheet {
public:
    explicit ResEqWizard(const std::string& pic)
        : CPropertySheet("Wizard"), p1(301, "Temperature", PSWIZB_NEXT, log, pic),
          p2(302, "Uptake", PSWIZB_BACK | PSWIZB_NEXT, log, pic),
          p3(303, "Moisture", -1, log, pic), // keeps the buttons as they were
          p4(304, "Residue", PSWIZB_BACK | PSWIZB_FINISH, log, pic)
    {
        // The order of adding sets the page index, from 0: p4 is page 3.
        AddPage(&p1);
        AddPage(&p2);
        AddPage(&p3);
        AddPage(&p4);
        SetWizardMode();
    }
    // Declared ahead of the pages, so it is built before them and destroyed after them.
    Log log;
    StepPage p1, p2, p3, p4;
};

struct Buttons {
    bool backEnabled, nextShown, nextEnabled, finishShown, finishEnabled;
    bool operator==(const Buttons&) const = default;
};

// The values follow the field order of Buttons. Next and Finish are also checked for visibility,
// since one takes the place of the other.
Buttons buttons(ResEqWizard& w)
{
    return {w.GetDlgItem(ID_WIZBACK)->IsWindowEnabled(), w.GetDlgItem(ID_WIZNEXT)->IsWindowVisible(),
            w.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled(), w.GetDlgItem(ID_WIZFINISH)->IsWindowVisible(),
            w.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled()};
}

} // namespace

TEST(Wizard, BackNextFinishWithARefusedNext)
{
    TempDir dir;
    ResEqWizard wiz(picture(dir));
    int result = 0;
    // The hook runs inside DoModal and plays the user; without it the call would wait for input.
    ModalHook previous = SetModalHook([&](CDialog&) {
        EXPECT_FALSE(wiz.GetDlgItem(IDOK)); // no OK in a wizard, no tabs either
        EXPECT_EQ(buttons(wiz), (Buttons{false, true, true, false, false}));
        EXPECT_TRUE(wiz.p1.GetDlgItemAs<CBitmapPicture>(1500)->HasBitmap());

        EXPECT_TRUE(wiz.PressButton(PSBTN_NEXT));
        EXPECT_EQ(wiz.GetActivePage(), &wiz.p2);
        EXPECT_EQ(buttons(wiz), (Buttons{true, true, true, false, false}));

        wiz.p2.refuseNext = true;
        wiz.log.clear();
        wiz.PressButton(PSBTN_NEXT);
        EXPECT_EQ(wiz.GetActivePage(), &wiz.p2);
        // The page was asked to let go before it refused, and no "set" follows because no page was
        // activated.
        EXPECT_EQ(wiz.log, (Log{"kill Uptake", "next Uptake"}));

        wiz.p2.refuseNext = false;
        wiz.PressButton(PSBTN_NEXT);
        EXPECT_EQ(wiz.GetActivePage(), &wiz.p3);
        // Moisture asks for no buttons, so those of Uptake remain.
        EXPECT_EQ(buttons(wiz), (Buttons{true, true, true, false, false}));

        wiz.PressButton(PSBTN_NEXT);
        EXPECT_EQ(buttons(wiz), (Buttons{true, false, false, true, true}));
        EXPECT_FALSE(wiz.PressButton(PSBTN_NEXT)); // hidden behind Finish

        wiz.log.clear();
        wiz.PressButton(PSBTN_BACK);
        EXPECT_EQ(wiz.GetActivePage(), &wiz.p3);
        EXPECT_EQ(wiz.log, (Log{"kill Residue", "back Residue", "set Moisture"}));
        EXPECT_EQ(buttons(wiz), (Buttons{true, false, false, true, true})); // kept, as the page asks
        // Coming back from Residue left Next hidden, and a hidden button cannot be pressed, so it
        // is brought back here.
        wiz.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        wiz.PressButton(PSBTN_NEXT);
        EXPECT_EQ(wiz.GetActivePage(), &wiz.p4);

        wiz.p4.SetDlgItemText(1402, "2.5");
        wiz.log.clear();
        EXPECT_TRUE(wiz.PressButton(PSBTN_FINISH));
        EXPECT_EQ(wiz.log, (Log{"kill Residue", "finish Residue"}));
    });
    result = wiz.DoModal();
    // The hook captures locals of this test by reference, so it must not stay installed.
    SetModalHook(previous);
    EXPECT_EQ(result, ID_WIZFINISH);
    // Pins the number itself, for callers that compare with the plain value.
    EXPECT_EQ(result, 12325);
    EXPECT_FLOAT_EQ(wiz.p4.m_factor, 2.5f); // the last page's values reach the caller
}

TEST(Wizard, FinishAndNextCanBeRefused)
{
    TempDir dir;
    ResEqWizard wiz(picture(dir));
    wiz.InitForTest();
    wiz.SetActivePage(3);

    wiz.p4.refuseFinish = true;
    wiz.PressButton(PSBTN_FINISH);
    EXPECT_FALSE(wiz.IsEnded());

    wiz.p4.refuseFinish = false;
    // 11 is above the limit of 10, so the field check stops Finish although the page would now
    // accept it.
    wiz.p4.SetDlgItemText(1402, "11");
    {
        // The block limits each prompter to the one message it expects.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Please enter a number between 0 and 10.");
        wiz.PressButton(PSBTN_FINISH);
    }
    EXPECT_FALSE(wiz.IsEnded());

    wiz.p4.SetDlgItemText(1402, "x");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Please enter a number.");
        wiz.PressButton(PSBTN_BACK); // Back asks the page too
    }
    EXPECT_EQ(wiz.GetActivePage(), &wiz.p4);
}

TEST(Wizard, NextMayJumpAndCancelIsNotFinish)
{
    TempDir dir;
    ResEqWizard wiz(picture(dir));
    wiz.InitForTest();
    wiz.p1.jumpTo = 304; // the dialog id of the page to go to
    wiz.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wiz.GetActivePage(), &wiz.p4);
    // The page jumped over was never created, so pages come into being only when needed.
    EXPECT_FALSE(wiz.p2.IsCreated());
    wiz.PressButton(PSBTN_CANCEL);
    EXPECT_TRUE(wiz.IsEnded());
    // Cancel gives a result of its own, so the caller can tell it from ID_WIZFINISH.
    EXPECT_EQ(wiz.GetResult(), IDCANCEL);
}
