#ifndef PLATFORM_CONTROLSHOST_H
#define PLATFORM_CONTROLSHOST_H

// What dialogs, property pages and form views share: their controls by
// resource id, the notifications of those controls, and data exchange.
// The controls are created from a DialogTemplate when the window is created
// (CreateControls); GetDlgItem(id) then returns a handle owned by the host,
// to be cast to the control's class as the original code casts it:
//
//   static_cast<CComboBox*>(GetDlgItem(1024))->AddString("Wheat");
//   GetDlgItemAs<CEdit>(1424)->SetReadOnly();
//   OnClicked(1069, [this] { OnEquilibrateNutrientPools(); });
//
// Notifications registered by id may be registered before the controls
// exist. While UpdateData runs, no notification is delivered (the original
// framework locks them out too), so an edit's change handler does not see
// half-exchanged values.

#include "platform/controls.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDataExchange;
class QButtonGroup;
class QGridLayout;
class QBoxLayout;
class QObject;

enum class Notify {
    Clicked,     // buttons, check boxes, radios, statics
    DblClk,      // list box, report list, combo list
    EditChange,  // edit text changed (also from code), editable combo typed
    KillFocus,   // edit or combo lost the focus
    SelChange,   // combo, list box, report list, date picker (user changes)
    CheckChange, // check-list box item or report row check box toggled
    Scroll,      // slider moved, spin arrow pressed
    TabChanged,  // tab strip selection changed
};

// Whether a help file is installed. Help buttons (IDHELP) are disabled
// while it says no, as the Help menu's items are; the application installs
// the check, and without one there is no help. Returns the previous check.
std::function<bool()> SetHelpAvailable(std::function<bool()> check);
bool IsHelpAvailable();

class CControlsHost {
public:
    virtual ~CControlsHost();

    // Controls ------------------------------------------------------------
    // Creates every control of the template in the host widget (see
    // controls.h for the layout rules). Called by Create/DoModal.
    void CreateControls(const DialogTemplate& t);
    // One more control, at run time (a progress bar made when needed).
    CWnd* AddControl(const ControlSpec& spec);
    // A widget made by hand, registered under an id and a kind.
    CWnd* RegisterControl(int id, Ctl kind, QWidget* w);
    // Deletes the controls (the window is destroyed; the object lives on).
    void DestroyControls();

    CWnd* GetDlgItem(int id) const; // nullptr when the host has no such control
    template <class T>
    T* GetDlgItemAs(int id) const { return dynamic_cast<T*>(GetDlgItem(id)); }
    std::vector<int> GetControlIds() const; // in creation order

    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value);
    int GetDlgItemInt(int id, bool* ok = nullptr) const;
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    // Checks checkId and clears the other radios whose ids lie in
    // [firstId, lastId], as the original does by numeric id.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const; // 0 when none
    // The radio ids of the group that holds firstId, from firstId on.
    std::vector<int> RadioGroupFrom(int firstId) const;
    void SetToolTip(int id, const std::string& text);
    void EnableItem(int id, bool enable = true);
    void ShowItem(int id, bool show = true);

    // Notifications --------------------------------------------------------
    using Handler = std::function<void()>;
    void OnNotify(Notify code, int id, Handler h);
    void OnClicked(int id, Handler h) { OnNotify(Notify::Clicked, id, std::move(h)); }
    void OnDblClk(int id, Handler h) { OnNotify(Notify::DblClk, id, std::move(h)); }
    void OnEditChange(int id, Handler h) { OnNotify(Notify::EditChange, id, std::move(h)); }
    void OnKillFocus(int id, Handler h) { OnNotify(Notify::KillFocus, id, std::move(h)); }
    void OnSelChange(int id, Handler h) { OnNotify(Notify::SelChange, id, std::move(h)); }
    void OnCheckChange(int id, Handler h) { OnNotify(Notify::CheckChange, id, std::move(h)); }
    void OnScroll(int id, Handler h) { OnNotify(Notify::Scroll, id, std::move(h)); }
    void OnTabChanged(int id, Handler h) { OnNotify(Notify::TabChanged, id, std::move(h)); }
    // Before a tab strip changes: return false to refuse the change.
    void OnTabChanging(int id, std::function<bool()> h);
    // Right click on a control (screen position).
    void OnContextMenu(int id, std::function<void(int x, int y)> h);
    // Delivers a notification as the control would (tests, forwarding).
    void SendNotify(Notify code, int id);

    // Data exchange --------------------------------------------------------
    virtual void DoDataExchange(CDataExchange* pDX);
    // true: controls -> members, with validation; false: members -> controls.
    // Returns false when a value was refused (its prompt has been shown and
    // the focus put back on the control).
    bool UpdateData(bool saveAndValidate = true);
    bool IsInUpdateData() const { return m_lockNotify > 0; }

    QWidget* HostWidget() const { return m_host; }
    // The text of the label written just before an edit in the template
    // ("NOPTMAX :"), "" when it has none: prompts name the field with it.
    std::string FieldLabel(int id) const;

protected:
    explicit CControlsHost(QWidget* host);
    void SetHostWidget(QWidget* host) { m_host = host; }
    // First thing in the destructor of the widget class: no notification may
    // reach a half-destroyed dialog while its widgets go.
    void ShutdownControls();
    // A button was clicked and no handler was registered for it: the
    // dialog's standard commands (IDOK -> OnOK ...). True when handled.
    virtual bool OnCommand(int id);

private:
    struct Entry {
        int id;
        Ctl kind;
        QPointer<QWidget> widget;
        std::unique_ptr<CWnd> handle;
        QButtonGroup* group = nullptr;
    };
    void dispatch(Notify code, int id);
    void connectSignals(Entry& e);
    void place(const ControlSpec& spec, QWidget* w);
    void requestTab(int id, int wanted);

    QWidget* m_host;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::map<int, std::string> m_fieldLabels;
    std::map<int, Entry*> m_byId;
    std::map<std::pair<int, int>, Handler> m_handlers; // (Notify, id)
    std::map<int, std::function<bool()>> m_tabChanging;
    std::map<int, std::function<void(int, int)>> m_contextMenus;
    QButtonGroup* m_radioGroup = nullptr;
    std::vector<QButtonGroup*> m_groups;
    void endGroup();
    // The layout around the group box whose frame m_grid fills.
    struct GridState {
        QGridLayout* grid = nullptr;
        int nextRow = 0, lastRow = -1, lastCol = 0;
    } m_outer;
    QGridLayout* m_grid = nullptr;
    QBoxLayout* m_buttonRow = nullptr;
    int m_nextRow = 0;
    int m_lastRow = -1;
    int m_lastCol = 0;
    int m_lockNotify = 0;
    QObject* m_filter = nullptr;
    QWidget* m_lastCreated = nullptr;
    friend class HostEventFilter;
};

#endif
