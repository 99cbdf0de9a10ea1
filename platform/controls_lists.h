#ifndef PLATFORM_CONTROLS_LISTS_H
#define PLATFORM_CONTROLS_LISTS_H

// Handles of the list-like controls: combo box, list box, check-list box and
// the report list. Indexes are 0-based; -1 (CB_ERR, LB_ERR) = none or failure.
// Sorted controls keep items in case-insensitive order (AddString inserts at
// its place; InsertString puts an item where it is told). Item data is a
// number kept with each item.

#include "platform/controls.h"
#include "platform/listrow.h"

#include <cstdint>
#include <string>
#include <vector>

using DWORD_PTR = std::uintptr_t;

class CComboBox : public CWnd {
public:
    using CWnd::CWnd;
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text); // -1 = at the end
    int DeleteString(int index);                          // the count left, CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index); // -1 clears; returns index or CB_ERR
    std::string GetLBText(int index) const;
    // First item after `startAfter` (-1 = from the top; the search wraps)
    // whose text begins with `prefix`, ignoring case; CB_ERR when none.
    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& prefix);
    void SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
};

class CListBox : public CWnd {
public:
    using CWnd::CWnd;
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    // Single-selection lists.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Multiple and extended selection; index -1 = every item.
    bool GetSel(int index) const;
    int SetSel(int index, bool select = true);
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    // Clicks an item as a user would: a multiple-selection list toggles it,
    // other lists select it alone; the selection-change notification follows.
    void ClickItem(int index);
    std::string GetText(int index) const;
    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& prefix);
    void SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int GetTopIndex() const;
    void SetTopIndex(int index);
    void SetTabStops(const std::vector<int>& stops); // in average character widths
};

class CCheckListBox : public CListBox {
public:
    using CListBox::CListBox;
    int GetCheck(int index) const;
    void SetCheck(int index, int check);
};

enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };

// List control in report view: columns of texts, one optional status image
// per row (from SetStatusImages), and optional row check boxes. Its rows
// are plain data that the list shows as it paints (platform/reportlist.h).
class CListCtrl : public CWnd {
public:
    using CWnd::CWnd;
    int InsertColumn(int col, const std::string& heading, int format = LVCFMT_LEFT, int width = 80);
    int GetColumnCount() const;
    // Widened first to every row's texts (the list widens as it paints rows).
    int GetColumnWidth(int col) const;
    void SetCheckBoxes(bool on = true); // row check boxes (LVS_EX_CHECKBOXES)
    void SetStatusImages(const std::vector<std::string>& imagePaths);
    int InsertItem(int row, const std::string& text, int image = -1);
    // Appends rows as InsertItem and SetItemText would, in one pass: a long
    // list is laid out once.
    void InsertItems(std::vector<ListRow> rows);
    bool SetItemText(int row, int col, const std::string& text);
    std::string GetItemText(int row, int col) const;
    bool SetItemImage(int row, int image);
    int GetItemImage(int row) const;
    bool DeleteItem(int row);
    void DeleteAllItems();
    int GetItemCount() const;
    bool GetCheck(int row) const;
    bool SetCheck(int row, bool check = true);
    std::vector<int> GetSelectedItems() const;
    int GetSelectionMark() const; // the first selected row, -1 when none
    bool SetSelected(int row, bool select = true);
    void SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row) const;
    void EnsureVisible(int row);
};

#endif
