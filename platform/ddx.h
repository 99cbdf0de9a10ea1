#ifndef PLATFORM_DDX_H
#define PLATFORM_DDX_H

// Data exchange between controls and members, and its validation, in the
// original shape:
//
//   void CMyPage::DoDataExchange(CDataExchange* pDX)
//   {
//       DDX_Text(pDX, 1058, m_nPasses);
//       DDV_MinMaxInt(pDX, m_nPasses, 0, 50);
//       DDX_Text(pDX, 1427, m_strBaseName);
//       DDV_MaxChars(pDX, m_strBaseName, 15);
//       DDX_Radio(pDX, 1256, m_nDebugIndex);
//   }
//
// Saving (controls -> members) goes in the order written; the first refusal
// shows the standard prompt (exclamation icon, caption "NIVOR2"), puts the
// focus back on its control and ends the exchange: members exchanged before
// it keep their new values, the refused one and later ones keep their old
// ones (a value out of range never reaches the member), and UpdateData
// returns false. An edit read as a number must hold a number and nothing
// else (blanks around it are allowed). Numbers are shown as "%d", "%u",
// doubles with 15 significant digits ("%.15g"), floats with 6 ("%g": 30, not
// the 30.000002 a float stored from 30 may hold); a float field the user did
// not edit gives back exactly the value it was loaded with, so a plain OK
// never changes a float member. All in the "C" locale.

#include "platform/controls_ranges.h"

#include <functional>
#include <string>

class CControlsHost;

// Thrown by CDataExchange::Fail and caught by UpdateData.
struct CUserException {};

class CDataExchange {
public:
    CDataExchange(CControlsHost* host, bool saveAndValidate);

    bool m_bSaveAndValidate;
    CControlsHost* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
    // Puts the member last exchanged back as it was, when its validation fails.
    std::function<void()> m_restoreLast;

    // The control's handle (never null: a missing id is a programming error
    // and aborts the exchange with an assertion in debug builds).
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Focus back to the last prepared control (its text selected), then
    // ends the exchange.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
// Saving: refuses longer text. Loading: limits what the user can type.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
// Saving: a check of the page's own (two fields that must agree, a value
// the framework's limits cannot say) refuses the exchange with `message`
// as the standard prompt, the focus on control `id`. Loading: nothing.
void DDV_Refuse(CDataExchange* pDX, int id, const std::string& message);

void DDX_Check(CDataExchange* pDX, int id, int& value); // 0 or 1
void DDX_Check(CDataExchange* pDX, int id, bool& value);
// Index of the checked radio in the group starting at firstId; -1 = none.
// Loading an index with no radio checks none; saving with none checked
// keeps the member as it was (a stored value the group cannot show survives).
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Loading selects the first item beginning with the text (drop-down list)
// or puts the text into the edit (editable combo).
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, std::string& value);
void DDX_Slider(CDataExchange* pDX, int id, int& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int id, DateValue& value);
// Binds a member handle to the control (both directions).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// The prompts, for callers that check by hand with the same words.
std::string DdxIntRangePrompt(long long minVal, long long maxVal);
std::string DdxRealRangePrompt(const std::string& minText, const std::string& maxText);
std::string DdxDoubleText(double value); // 15 significant digits
std::string DdxFloatText(float value);   // "%g": 6 significant digits

#endif
