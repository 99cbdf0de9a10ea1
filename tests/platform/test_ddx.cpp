/*
 * Exercises the exchange between dialog members and controls in both directions. One dialog binds
 * a member to each kind of control in DoDataExchange. InitForTest and UpdateData(false) bring the
 * members to the controls, and UpdateData(true) or a click on OK brings them back. A validation
 * that fails shows a message and stops the exchange at that point. ScriptedPrompter stands in for
 * the user, so an expected message must be registered before the call that raises it.
 */
#include "platform/ddx.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"

#include "scripted_prompter.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>

namespace {

// The radio ids run downwards (1256, 1255, 1226), so an index within the group has to follow the
// order in the template and not the order of the ids.
enum { kPasses = 1058, kRatio = 1059, kFactor = 1060, kName = 1427, kRadio1 = 1256, kRadio2 = 1255, kRadio3 = 1226,
       kCheck = 1227, kCombo = 1024, kEditCombo = 1025, kList = 1030 };

// Sty::Group on the first radio opens the group, and the same style on the check box closes it.
// The static before the factor field supplies the name used in that field's prompts.
const DialogTemplate kTemplate{"Exchange", {
    {kPasses, Ctl::Edit, ""},
    {kRatio, Ctl::Edit, ""},
    {IDC_STATIC, Ctl::Static, "Factor :"},
    {kFactor, Ctl::Edit, "", Sty::SameRow},
    {kName, Ctl::Edit, ""},
    {kRadio1, Ctl::Radio, "None", Sty::Group},
    {kRadio2, Ctl::Radio, "Rain"},
    {IDC_STATIC, Ctl::Static, "between the radios of one group"},
    {kRadio3, Ctl::Radio, "Weather"},
    {kCheck, Ctl::CheckBox, "Reset", Sty::Group},
    {kCombo, Ctl::Combo, "", Sty::DropDownList},
    {kEditCombo, Ctl::Combo, ""},
    {kList, Ctl::List, ""},
    {IDOK, Ctl::Button, "OK"},
    {IDCANCEL, Ctl::Button, "Cancel"},
}};

class ExchangeDlg : public CDialog {
public:
    ExchangeDlg() : CDialog(138, kTemplate) {}
    int m_passes = 3;
    double m_ratio = 0.25;
    float m_factor = 0.1f;
    std::string m_name = "case";
    int m_radio = 1;
    int m_check = 1;
    int m_combo = -1;
    std::string m_editCombo;
    int m_list = -1;
    CComboBox m_comboCtl;

    bool OnInitDialog() override
    {
        // The lists are filled before the base class call so that a stored index already has an
        // item to select when the members are shown.
        auto* c = GetDlgItemAs<CComboBox>(kCombo);
        c->AddString("Daily");
        c->AddString("Breakpoint");
        auto* e = GetDlgItemAs<CComboBox>(kEditCombo);
        e->AddString("Wheat =4.0");
        e->AddString("Corn");
        auto* l = GetDlgItemAs<CListBox>(kList);
        l->AddString("one");
        l->AddString("two");
        return CDialog::OnInitDialog();
    }
    // Runs for both directions, with pDX telling which. Each DDV line follows the DDX line of its
    // own field, and the order of the pairs decides which members are already stored when a later
    // field is refused.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kPasses, m_passes);
        DDV_MinMaxInt(pDX, m_passes, 0, 50);
        DDX_Text(pDX, kRatio, m_ratio);
        DDV_MinMaxDouble(pDX, m_ratio, 0.001, 1000.5);
        DDX_Text(pDX, kFactor, m_factor);
        DDV_MinMaxFloat(pDX, m_factor, 0, 10);
        DDX_Text(pDX, kName, m_name);
        DDV_MaxChars(pDX, m_name, 15);
        DDX_Radio(pDX, kRadio1, m_radio);
        DDX_Check(pDX, kCheck, m_check);
        DDX_CBIndex(pDX, kCombo, m_combo);
        DDX_CBString(pDX, kEditCombo, m_editCombo);
        DDX_LBIndex(pDX, kList, m_list);
        DDX_Control(pDX, kCombo, m_comboCtl);
    }
};

} // namespace

TEST(Ddx, LoadShowsMembersInTheirFormats)
{
    ExchangeDlg dlg;
    dlg.m_ratio = 1.0 / 3;
    dlg.m_factor = 1e-5f;
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetDlgItemText(kPasses), "3");
    EXPECT_EQ(dlg.GetDlgItemText(kRatio), "0.333333333333333"); // 15 significant digits
    EXPECT_EQ(dlg.GetDlgItemText(kFactor), "1e-05");
    EXPECT_EQ(dlg.GetDlgItemText(kName), "case");
    // m_radio is 1 and the index counts from 0, so the second button of the group is checked.
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio2), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
    EXPECT_EQ(dlg.GetDlgItemAs<CComboBox>(kCombo)->GetCurSel(), -1);
    EXPECT_EQ(dlg.m_comboCtl.GetCount(), 2); // the member handle is bound to control 1024
}

TEST(Ddx, FloatsShowSixDigitsAndAPlainOkKeepsTheStoredValue)
{
    struct Case {
        float stored;
        const char* shown;
        const char* typed; // nullptr: not edited
        float expected;
    };
    // 3.0000002f is the float next above 3 and shows as "3" with six digits. Reading that text
    // back would lose the difference, so the stored value may change only when the text differs
    // from what was shown.
    const Case cases[] = {
        {3.0000002f, "3", nullptr, 3.0000002f}, // float noise is not shown, and not lost
        {3.14159274f, "3.14159", nullptr, 3.14159274f},
        {3.0000002f, "3", "3.5", 3.5f},         // an edit is stored as typed
        {3.0000002f, "3", "3", 3.0000002f},     // typed back as shown: still not edited
        {0.1f, "0.1", "7", 7.0f},
    };
    for (const Case& c : cases) {
        ExchangeDlg dlg;
        dlg.m_factor = c.stored;
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_EQ(dlg.GetDlgItemText(kFactor), c.shown);
        if (c.typed)
            dlg.SetDlgItemText(kFactor, c.typed);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_EQ(dlg.m_factor, c.expected) << c.shown << " / " << (c.typed ? c.typed : "-");
    }
    EXPECT_EQ(DdxFloatText(0.1f), "0.1");
}

TEST(Ddx, OutOfRangeIsRefusedAndTheDialogStays)
{
    ExchangeDlg dlg;
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show(); // focus is only tracked in a shown window
    // 12 lies within 0 to 50 and passes, 2000 exceeds 1000.5 and is refused, and the name comes
    // later in DoDataExchange and is never reached.
    dlg.SetDlgItemText(kPasses, "12");
    dlg.SetDlgItemText(kRatio, "2000");
    dlg.SetDlgItemText(kName, "changed");

    ScriptedPrompter script;
    script.expectMessage(IDOK, "Please enter a number between 0.001 and 1000.5.");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();

    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    EXPECT_TRUE(dlg.GetDlgItem(kRatio)->HasFocus());
    auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(kRatio)->widget());
    // The refused text is left selected, so typing replaces it.
    EXPECT_EQ(edit->selectedText(), "2000");
    // Exchanged before the refusal: stored; after it: untouched.
    EXPECT_EQ(dlg.m_passes, 12);
    // The refused number does not stay in the member either: it still holds 0.25, not 2000.
    EXPECT_DOUBLE_EQ(dlg.m_ratio, 0.25);
    EXPECT_EQ(dlg.m_name, "case");

    dlg.SetDlgItemText(kRatio, "7.5");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_ratio, 7.5);
    EXPECT_EQ(dlg.m_name, "changed");
}

TEST(Ddx, TheWholeTextMustBeANumber)
{
    struct Case {
        int id;
        const char* text;
        const char* prompt; // nullptr = accepted
    };
    // Blanks around a number and a leading sign are accepted, while any other leftover character
    // is not. A number too large for its type, such as 99999999999 for an int, gets the "not a
    // number" prompt and not the range prompt, because the conversion fails before the range is
    // looked at.
    const Case cases[] = {
        {kPasses, " 12 ", nullptr},
        {kPasses, "-0", nullptr},
        {kPasses, "", "Please enter an integer."},
        {kPasses, "12a", "Please enter an integer."},
        {kPasses, "1.5", "Please enter an integer."},
        {kPasses, "99999999999", "Please enter an integer."},
        {kPasses, "51", "Please enter an integer between 0 and 50."},
        {kPasses, "-1", "Please enter an integer between 0 and 50."},
        {kRatio, "1e-2", nullptr},
        {kRatio, "+.5", nullptr},
        {kRatio, "abc", "Please enter a number."},
        {kRatio, "1.5.2", "Please enter a number."},
        {kRatio, "inf", "Please enter a number."},
        {kRatio, "nan", "Please enter a number."},
        {kRatio, "0x10", "Please enter a number."},
        {kRatio, "1e999", "Please enter a number."},
        // A field with a label is named in its prompt.
        {kFactor, "1e39", "Please enter a number.\n(Factor)"}, // beyond float
        {kFactor, "10.5", "Please enter a number between 0 and 10.\n(Factor)"},
        {kName, "sixteen chars ok", "Please enter no more than 15 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // A new dialog for each row, so the text of one case cannot spoil the next.
        ExchangeDlg dlg;
        ASSERT_TRUE(dlg.InitForTest());
        dlg.SetDlgItemText(c.id, c.text);
        ScriptedPrompter script;
        if (c.prompt)
            script.expectMessage(IDOK, c.prompt);
        // UpdateData returns false exactly in the rows that expect a prompt.
        EXPECT_EQ(dlg.UpdateData(true), c.prompt == nullptr);
        if (c.prompt) {
            EXPECT_EQ(script.messages().at(0).text, c.prompt);
        }
    }
}

TEST(Ddx, MaxCharsLimitsTypingButKeepsLongerStoredText)
{
    ExchangeDlg dlg;
    dlg.m_name = "a stored name longer than 15";
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetDlgItemText(kName), "a stored name longer than 15");
    // The limit of 15 governs typing only; the 28 characters set from the member stay whole.
    EXPECT_EQ(dlg.GetDlgItemAs<CEdit>(kName)->GetLimitText(), 15);
    auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(kName)->widget());
    edit->setText("");
    // The 18 characters arrive as one insertion and are refused as a whole, not cut to 15, so the
    // field stays empty.
    edit->insert("0123456789abcdefgh"); // typed: the validator stops at 15
    EXPECT_EQ(dlg.GetDlgItemText(kName), "");
    edit->insert("0123456789abcde");
    EXPECT_EQ(dlg.GetDlgItemText(kName), "0123456789abcde");
}

TEST(Ddx, RadioIndexKeepsAValueTheGroupCannotShow)
{
    ExchangeDlg dlg;
    dlg.m_radio = 7; // a stored value without a button
    ASSERT_TRUE(dlg.InitForTest());
    for (int id : {kRadio1, kRadio2, kRadio3})
        EXPECT_EQ(dlg.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
    ASSERT_TRUE(dlg.UpdateData(true));
    // With no button checked the exchange leaves the member alone, so saving does not destroy a
    // value the dialog cannot show.
    EXPECT_EQ(dlg.m_radio, 7);

    // The static between radios does not split the group.
    dlg.GetDlgItemAs<CButton>(kRadio3)->Click();
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_radio, 2);
    dlg.GetDlgItemAs<CButton>(kRadio1)->Click();
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio3), BST_UNCHECKED);

    dlg.m_radio = -1;
    dlg.UpdateData(false);
    // The two ids are the lowest and highest of the range, 1226 to 1256, which covers all three
    // radios. 0 means none is checked.
    EXPECT_EQ(dlg.GetCheckedRadioButton(kRadio3, kRadio1), 0);
    // The check box after the group is not one of its buttons.
    EXPECT_EQ(dlg.RadioGroupFrom(kRadio1), (std::vector<int>{kRadio1, kRadio2, kRadio3}));
    // The group is collected forwards from the given id, so starting at the second radio leaves
    // out the first.
    EXPECT_EQ(dlg.RadioGroupFrom(kRadio2), (std::vector<int>{kRadio2, kRadio3}));
}

TEST(Ddx, ListsAndChecksRoundTrip)
{
    ExchangeDlg dlg;
    dlg.m_combo = 1;
    dlg.m_editCombo = "Typed by hand";
    dlg.m_list = 0;
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetDlgItemText(kCombo), "Breakpoint");
    EXPECT_EQ(dlg.GetDlgItemText(kEditCombo), "Typed by hand");
    EXPECT_EQ(dlg.GetDlgItemAs<CListBox>(kList)->GetCurSel(), 0);

    dlg.CheckDlgButton(kCheck, BST_UNCHECKED);
    dlg.GetDlgItemAs<CComboBox>(kCombo)->SetCurSel(0);
    // Picking an item in the editable combo replaces the typed text, and the string member then
    // receives the item's text.
    dlg.GetDlgItemAs<CComboBox>(kEditCombo)->SetCurSel(0);
    dlg.GetDlgItemAs<CListBox>(kList)->SetCurSel(1);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_combo, 0);
    EXPECT_EQ(dlg.m_editCombo, "Wheat =4.0");
    EXPECT_EQ(dlg.m_list, 1);
}

TEST(Ddx, NoNotificationsWhileExchanging)
{
    ExchangeDlg dlg;
    int changes = 0;
    // Registered before the controls exist. If filling the fields called this handler, its
    // UpdateData(true) would read back fields not yet filled and overwrite their members.
    dlg.OnEditChange(kPasses, [&] {
        ++changes;
        dlg.UpdateData(true); // the pattern of pages that refresh on every change
    });
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(changes, 0);
    dlg.m_passes = 9;
    dlg.UpdateData(false);
    EXPECT_EQ(changes, 0);
    // Outside an exchange, setting the text does notify, and the handler stores 11 in the member.
    dlg.SetDlgItemText(kPasses, "11");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dlg.m_passes, 11);
}
