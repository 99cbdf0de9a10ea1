#ifndef PLATFORM_CONTROLS_H
#define PLATFORM_CONTROLS_H

// Controls of dialogs, pages and form views, declared by resource id, kind,
// caption and place, and reached through handles named as the original
// design names them (`CEdit`, `CComboBox`, `CListCtrl`...). A handle does not
// own its widget: the dialog does. Texts are std::string in UTF-8; QString
// only inside; multi-line edits take "\n" or "\r\n" and give "\r\n" line
// breaks, as the original edits do (stored texts keep their bytes through a
// plain OK). Indexes are 0-based, -1 = none (CB_ERR / LB_ERR).
//
//   {1424, Ctl::Edit, "", Sty::Number}                  next row of the layout
//   {1372, Ctl::Spin, "", Sty::SameRow}                 beside the previous one
//   {1256, Ctl::Radio, "No debugging", Sty::Group}      starts a radio group
//   {1077, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted, At(10, 40, 120, 200)}

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

enum class Ctl {
    Static,      // QLabel; multi-line text wraps
    GroupBox,    // frame with a title; holds nothing (controls are siblings)
    Edit,        // QLineEdit, or QPlainTextEdit with Sty::MultiLine
    Button,      // push button; IDOK becomes the default button
    CheckBox,
    Radio,       // automatic radio, exclusive within its group
    Combo,       // editable unless Sty::DropDownList
    List,        // list box
    CheckList,   // list box with a check box per item
    Report,      // list control in report view: columns, row check boxes, images
    Spin,        // up-down arrows; Sty::AutoBuddy takes the previous control as buddy
    Slider,      // horizontal track bar, 0 to 100 unless set
    Progress,    // progress bar with an int range
    DatePicker,  // date with optional range
    Tab,         // tab strip; pages are drawn by the dialog itself
    Bitmap,      // CBitmapPicture: an image stretched to the control
    IconButton,  // push button showing a 64x64 icon
};

struct Sty {
    enum : unsigned {
        Group = 1u << 0,        // radio: starts a new group
        Disabled = 1u << 1,
        Hidden = 1u << 2,
        SameRow = 1u << 3,      // automatic layout: right of the previous control
        MultiLine = 1u << 4,    // edit, static
        ReadOnly = 1u << 5,     // edit
        Number = 1u << 6,       // edit: digits only
        DropDownList = 1u << 7, // combo: choose from the list only
        Sorted = 1u << 8,       // combo, list: keep items in case-insensitive order
        MultiSel = 1u << 9,     // list: each click toggles
        ExtendedSel = 1u << 10, // list: shift/ctrl selection
        ManualRadio = 1u << 11, // radio: a click only notifies; code checks it
        AutoBuddy = 1u << 12,   // spin: the control declared before it is its buddy
        DefPush = 1u << 13,     // button: the default button
        RightAlign = 1u << 14,  // static, edit
        Password = 1u << 15,
    };
};

// Where a control goes. Absolute pixels (At) for dialogs with a fixed size,
// grid cells (Cell) or nothing (one row each, Sty::SameRow beside) otherwise.
struct Place {
    enum Kind { Auto, Absolute, GridCell } kind = Auto;
    int x = 0, y = 0, w = 0, h = 0;          // Absolute
    int row = 0, col = 0, rowSpan = 1, colSpan = 1; // GridCell
};
inline Place At(int x, int y, int w, int h) { return {Place::Absolute, x, y, w, h}; }
inline Place Cell(int row, int col, int rowSpan = 1, int colSpan = 1)
{
    Place p;
    p.kind = Place::GridCell;
    p.row = row;
    p.col = col;
    p.rowSpan = rowSpan;
    p.colSpan = colSpan;
    return p;
}

struct ControlSpec {
    int id = -1; // IDC_STATIC = -1: not reachable by id
    Ctl kind = Ctl::Static;
    std::string caption;
    unsigned style = 0;
    Place place{};
};

// The controls of one dialog or page. width/height > 0 gives a fixed size
// with absolute places; otherwise a grid layout with the standard buttons
// (IDOK, IDCANCEL, IDHELP without a place) in a row at the bottom right.
struct DialogTemplate {
    std::string caption;
    std::vector<ControlSpec> controls;
    int width = 0;
    int height = 0;
};

enum : int { IDC_STATIC = -1, IDHELP = 9, CB_ERR = -1, LB_ERR = -1 };
enum : int { SW_HIDE = 0, SW_SHOW = 5 };

QString ToQ(const std::string& s);
std::string FromQ(const QString& s);

// Handle of one control. Empty handles (no widget) ignore calls and return
// empty values, so code written for a missing control does not crash.
class CWnd {
public:
    CWnd() = default;
    explicit CWnd(QWidget* w, int id = -1) : m_widget(w), m_id(id) {}
    virtual ~CWnd() = default;

    QWidget* widget() const { return m_widget; }
    int GetDlgCtrlID() const { return m_id; }
    bool IsAttached() const { return m_widget != nullptr; }
    void Attach(QWidget* w, int id) { m_widget = w; m_id = id; }

    void EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    void ShowWindow(int cmdShow);
    // Not hidden by the program (true before the dialog itself is shown).
    bool IsWindowVisible() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    void SetFocus();
    bool HasFocus() const;
    // Pixels in the dialog's client area.
    void MoveWindow(int x, int y, int width, int height);
    void SetToolTip(const std::string& text);

protected:
    QPointer<QWidget> m_widget;
    int m_id = -1;
};

class CStatic : public CWnd {
public:
    using CWnd::CWnd;
    void SetTextColor(int r, int g, int b);
};

class CEdit : public CWnd {
public:
    using CWnd::CWnd;
    void SetLimitText(int maxChars); // 0 = no limit
    int GetLimitText() const;
    void SetReadOnly(bool readOnly = true);
    bool IsReadOnly() const;
    void SetSel(int start, int end); // end -1 = to the end
    void ReplaceSel(const std::string& text);
    // A grey hint shown while the edit is empty; never part of its text.
    void SetCueBanner(const std::string& text);
};

enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };

class CButton : public CWnd {
public:
    using CWnd::CWnd;
    int GetCheck() const;
    void SetCheck(int check);
    // Presses the button as a user would: state changes and notifications follow.
    void Click();
    void SetIconFile(const std::string& imagePath); // 64x64 icon buttons
};

#endif
