/*
 * Moves values between a dialog's controls and the members of its class, control by control, and
 * checks them with the DDV calls that follow. The direction is m_bSaveAndValidate: false writes
 * members into controls, true reads them back. A DDX call prepares its control first, which
 * records the id that a later prompt, focus change or length limit refers to, so a DDV call
 * belongs right after the DDX call of the same control. A refusal prompts, then calls Fail, which
 * throws and so skips the rest of the exchange.
 */
#include "platform/ddx.h"

#include "platform/controls_lists.h"
#include "platform/controlshost.h"
#include "platform/prompter.h"
#include "shared/convert.h"
#include "shared/strformat.h"

#include <QComboBox>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <type_traits>

using nivor::StrFormat;

namespace {
void prompt(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

// The standard prompt, naming the field by its label when it has one: on a
// page of many numbers "Please enter a number." alone leaves the user to guess.
void prompt(CDataExchange* pDX, const std::string& text)
{
    // The label is looked up by the control prepared last, so the prompt names the right field
    // only if PrepareCtrl ran for that field before.
    const std::string label = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->FieldLabel(pDX->m_idLastControl) : std::string();
    prompt(label.empty() ? text : text + "\n(" + label + ")");
}

// Strips just spaces and tabs; text made of nothing else comes back empty, which both number
// parsers refuse.
std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The whole text (blanks around it aside) must be one decimal integer.
bool parseLong(const std::string& text, long long& out)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(t.c_str(), &end, 10);
    // When strtoll stops early, end points at the first unread character, so "12.5" and "7x" fail
    // here. errno catches numbers beyond long long, which strtoll would otherwise clamp to its
    // limits.
    return errno == 0 && end && *end == '\0';
}

// Decimal forms only: strtod would also take "inf", "nan" and hex numbers.
bool parseReal(const std::string& text, double& out)
{
    const std::string t = trimmed(text);
    if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(t.c_str(), &end);
    // ERANGE refuses what a double cannot hold: "1e999" overflows and "1e-400" underflows. Text
    // that passes the character filter but is no number, such as "1-2", leaves end short of the
    // terminator.
    return end && *end == '\0' && end != t.c_str() && std::isfinite(out) && errno != ERANGE;
}

template <class T>
T* as(CWnd* w)
{
    // Null for a control of another class; the DDX functions then return with member and control
    // untouched, whereas a missing id throws in PrepareCtrl.
    return dynamic_cast<T*>(w);
}
} // namespace

// DBL_DIG is 15, which hides noise in the last binary digits: 0.1 + 0.2 shows as 0.3.
std::string DdxDoubleText(double value) { return StrFormat("%.*g", DBL_DIG, value); }
std::string DdxFloatText(float value) { return StrFormat("%g", double(value)); }

// long long holds int and unsigned limits alike, so both integer checks share one wording.
std::string DdxIntRangePrompt(long long minVal, long long maxVal)
{
    return StrFormat("Please enter an integer between %lld and %lld.", minVal, maxVal);
}

// Takes finished texts because the two real types print differently: 0.1f reads 0.1 through
// DdxFloatText but 0.100000001490116 through DdxDoubleText.
std::string DdxRealRangePrompt(const std::string& minText, const std::string& maxText)
{
    return "Please enter a number between " + minText + " and " + maxText + ".";
}

CDataExchange::CDataExchange(CControlsHost* host, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(host)
{
}

// Drops the undo step before anything else, so a later Fail cannot restore the member of an
// earlier control. The id and the edit flag change only once the control is found.
CWnd* CDataExchange::PrepareCtrl(int id)
{
    m_restoreLast = nullptr;
    CWnd* w = m_pDlgWnd->GetDlgItem(id);
    if (!w) {
        // A programming error (a wrong id): the exchange ends, loudly.
        qWarning("data exchange with control %d, which the dialog does not have", id);
        throw CUserException{};
    }
    m_idLastControl = id;
    m_bEditLastControl = false;
    return w;
}

// The flag is raised after PrepareCtrl, which resets it.
CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* w = PrepareCtrl(id);
    m_bEditLastControl = true;
    return w;
}

// When saving, restores the member, moves the focus and throws, in that order; when loading it
// only throws. Callers prompt before calling it, so the focus is set after the message box has
// closed. Text is selected only if the control was prepared as an edit and is a CEdit.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_restoreLast)
        m_restoreLast();
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        if (CWnd* w = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            w->SetFocus();
            if (m_bEditLastControl)
                if (auto* e = dynamic_cast<CEdit*>(w))
                    e->SetSel(0, -1);
        }
    }
    throw CUserException{};
}

// ---- edits

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        w->SetWindowText(StrFormat("%d", value));
        return;
    }
    // The wider type lets the range be checked before narrowing: 3000000000 parses, but is refused
    // instead of being cut down to an int.
    long long v = 0;
    if (!parseLong(w->GetWindowText(), v) || v < INT_MIN || v > INT_MAX) {
        prompt(pDX, "Please enter an integer.");
        pDX->Fail();
    }
    // Armed once the text is accepted and before the member changes. With a member of 5, a typed
    // 80 and limits of 0 to 50, value becomes 80, DDV_MinMaxInt refuses it and Fail writes 5 back.
    // The lambda holds a reference, so the member must still exist when Fail runs.
    pDX->m_restoreLast = [&value, old = value] { value = old; };
    value = int(v);
}

void DDX_Text(CDataExchange* pDX, int id, unsigned& value)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        w->SetWindowText(StrFormat("%u", value));
        return;
    }
    // Signed parsing keeps a minus sign visible: "-1" is refused by v < 0, where an unsigned parse
    // would wrap it to a huge number. 0 and 4294967295 pass, 4294967296 does not.
    long long v = 0;
    if (!parseLong(w->GetWindowText(), v) || v < 0 || v > UINT_MAX) {
        prompt(pDX, "Please enter a positive integer.");
        pDX->Fail();
    }
    pDX->m_restoreLast = [&value, old = value] { value = old; };
    value = unsigned(v);
}

namespace {

// A field shows a real with fewer digits than always read back as the same
// value ("30" for 30.000002): it remembers what it showed and what it stood
// for, so a value the user did not edit goes back exactly as it was stored.
template <class Real>
void exchangeShownReal(CDataExchange* pDX, int id, Real& value)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    QWidget* field = w->widget();
    // The shown text and the full value are kept as dynamic properties of the widget itself, so
    // the load can hand them to a later save.
    const char* const shownKey = "nivorRealShown";
    const char* const valueKey = "nivorRealValue";
    if (!pDX->m_bSaveAndValidate) {
        const std::string text = std::is_same_v<Real, float> ? DdxFloatText(float(value)) : DdxDoubleText(value);
        w->SetWindowText(text);
        if (field) {
            field->setProperty(shownKey, QString::fromStdString(text));
            field->setProperty(valueKey, double(value));
        }
        return;
    }
    const std::string text = w->GetWindowText();
    double v = 0;
    // Identical text counts as unedited: a float of 30.000002 shown as "30" is saved as 30.000002,
    // even if the user retyped "30". "30.0", or a field that was never loaded, goes through
    // parseReal.
    if (field && field->property(shownKey).isValid() && field->property(shownKey).toString().toStdString() == text) {
        v = field->property(valueKey).toDouble();
    } else if (!parseReal(text, v) || (std::is_same_v<Real, float> && std::fabs(v) > FLT_MAX)) {
        // A float field also ends here for a number such as 1e39, which parseReal accepts as a
        // double but a float cannot hold.
        prompt(pDX, "Please enter a number.");
        pDX->Fail();
    }
    pDX->m_restoreLast = [&value, old = value] { value = old; };
    // A float survives the trip through double exactly, so the remembered value comes back
    // unchanged.
    value = Real(v);
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, float& value) { exchangeShownReal(pDX, id, value); }

void DDX_Text(CDataExchange* pDX, int id, double& value) { exchangeShownReal(pDX, id, value); }

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    CWnd* w = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->m_restoreLast = [&value, old = value] { value = old; };
        value = w->GetWindowText();
    } else {
        w->SetWindowText(value);
    }
}

// ---- validation (saving only, on the control prepared last)

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Both limits are allowed values: with 0 to 50, 0 and 50 pass. Loading checks nothing, so a
    // member outside the range is still shown.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        prompt(pDX, DdxIntRangePrompt(minVal, maxVal));
        pDX->Fail();
    }
}

void DDV_Refuse(CDataExchange* pDX, int id, const std::string& message)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // The members already exchanged hold what the user typed; none is put back.
    pDX->PrepareEditCtrl(id);
    // Preparing the control has just cleared the undo step, so Fail only moves the focus and
    // throws. The message is shown without the field's label.
    prompt(message);
    pDX->Fail();
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        prompt(pDX, DdxIntRangePrompt(minVal, maxVal));
        pDX->Fail();
    }
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        prompt(pDX, DdxRealRangePrompt(DdxFloatText(minVal), DdxFloatText(maxVal)));
        pDX->Fail();
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        prompt(pDX, DdxRealRangePrompt(DdxDoubleText(minVal), DdxDoubleText(maxVal)));
        pDX->Fail();
    }
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // Acts on the control prepared last, so the DDX call must come first. A control that is
        // not a CEdit gets no typing limit and is checked on saving alone.
        if (auto* e = as<CEdit>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)))
            e->SetLimitText(maxChars);
        return;
    }
    // Characters, not bytes: a limit of 15 allows 15 letters whatever their encoding.
    if (int(QString::fromStdString(value).size()) > maxChars) {
        prompt(pDX, StrFormat("Please enter no more than %d characters.", maxChars));
        pDX->Fail();
    }
}

// ---- buttons

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* b = as<CButton>(pDX->PrepareCtrl(id));
    if (!b)
        return;
    // Loading ticks the box for BST_CHECKED alone; another non-zero value shows as unchecked.
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Check(CDataExchange* pDX, int id, bool& value)
{
    // Loading leaves v as it is, so value is written back unchanged; saving turns a non-zero check
    // state into true.
    int v = value ? 1 : 0;
    DDX_Check(pDX, id, v);
    value = v != 0;
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value)
{
    // Called for its effects: it throws when the group is missing and makes the first radio the
    // one a later refusal puts the focus on.
    pDX->PrepareCtrl(firstId);
    // The member is a position in this list, not a control id: 1 stands for the second radio.
    const std::vector<int> ids = pDX->m_pDlgWnd->RadioGroupFrom(firstId);
    if (pDX->m_bSaveAndValidate) {
        for (size_t i = 0; i < ids.size(); ++i)
            if (pDX->m_pDlgWnd->IsDlgButtonChecked(ids[i]) == BST_CHECKED) {
                value = int(i);
                return;
            }
        return; // none checked: the member keeps what it held
    }
    // Each radio is set, not just the chosen one, so an earlier mark is cleared; -1 matches no
    // position and leaves the group blank.
    for (size_t i = 0; i < ids.size(); ++i)
        pDX->m_pDlgWnd->CheckDlgButton(ids[i], int(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

// ---- lists

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* c = as<CComboBox>(pDX->PrepareCtrl(id));
    if (!c)
        return;
    // The index is applied at once, so the items must be in the list before loading.
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

static bool isDropDownList(CComboBox* c)
{
    // A combo whose widget is not a QComboBox gives false here and is treated as editable.
    auto* q = qobject_cast<QComboBox*>(c->widget());
    return q && !q->isEditable();
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value)
{
    auto* c = as<CComboBox>(pDX->PrepareEditCtrl(id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
    } else if (isDropDownList(c)) {
        c->SelectString(-1, value);
    } else {
        // Selecting a matching item keeps the list in step with the edit; the text is written
        // last, so it appears even when no item matches.
        const int i = c->FindStringExact(-1, value);
        if (i >= 0)
            c->SetCurSel(i);
        c->SetWindowText(value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value)
{
    auto* c = as<CComboBox>(pDX->PrepareEditCtrl(id));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
        return;
    }
    // Without an exact match a drop-down list keeps its present selection, while an editable combo
    // still shows the text.
    const int i = c->FindStringExact(-1, value);
    if (i >= 0)
        c->SetCurSel(i);
    else if (!isDropDownList(c))
        c->SetWindowText(value);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* l = as<CListBox>(pDX->PrepareCtrl(id));
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int id, std::string& value)
{
    auto* l = as<CListBox>(pDX->PrepareCtrl(id));
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate) {
        // With nothing selected the member becomes an empty string instead of keeping its old
        // text.
        const int i = l->GetCurSel();
        value = i >= 0 ? l->GetText(i) : std::string();
    } else {
        // When no item matches, the selection is cleared; otherwise one left from before would
        // pass for the member's value.
        if (l->SelectString(-1, value) < 0)
            l->SetCurSel(-1);
    }
}

void DDX_Slider(CDataExchange* pDX, int id, int& value)
{
    auto* s = as<CSliderCtrl>(pDX->PrepareCtrl(id));
    if (!s)
        return;
    if (pDX->m_bSaveAndValidate)
        value = s->GetPos();
    else
        s->SetPos(value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, DateValue& value)
{
    auto* d = as<CDateTimeCtrl>(pDX->PrepareCtrl(id));
    if (!d)
        return;
    if (pDX->m_bSaveAndValidate)
        value = d->GetTime();
    else
        d->SetTime(value);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    CWnd* w = pDX->PrepareCtrl(id);
    // Exchanges run in both directions and may repeat, so a member that already holds this widget
    // is not attached again.
    if (control.widget() != w->widget())
        control.Attach(w->widget(), id);
}
