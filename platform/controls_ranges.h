#ifndef PLATFORM_CONTROLS_RANGES_H
#define PLATFORM_CONTROLS_RANGES_H

// Handles of the controls that hold a position in a range: spin (up-down),
// slider, progress bar and date picker; and the tab strip.

#include "platform/controls.h"

#include <string>

class CSpinButtonCtrl : public CWnd {
public:
    using CWnd::CWnd;
    // lower may exceed upper: the up arrow then lowers the value, as the
    // original control does.
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Buddy by id in the same dialog: the spin shows its position there ("%d")
    // and reads its position back from there.
    void SetBuddy(CWnd* buddy);
    CWnd GetBuddy() const;
    int SetPos(int pos); // returns the previous position; clamped to the range
    int GetPos() const;
    void StepUp();   // as a click on the up arrow
    void StepDown(); // as a click on the down arrow
};

class CSliderCtrl : public CWnd {
public:
    using CWnd::CWnd;
    void SetRange(int minPos, int maxPos, bool redraw = false);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetTicFreq(int freq);
    void SetPageSize(int size);
};

// Full int range (the original's 16-bit PBM_SETRANGE truncated larger counts).
class CProgressCtrl : public CWnd {
public:
    using CWnd::CWnd;
    void SetRange32(int lower, int upper);
    void SetRange(int lower, int upper) { SetRange32(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos); // returns the previous position
    int GetPos() const;
    int OffsetPos(int delta);
    void SetStep(int step);
    int StepIt();

private:
    int step() const;
};

// A calendar date, day 1-31, month 1-12, four-digit year; year 0 = none.
struct DateValue {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const DateValue&) const = default;
};

class CDateTimeCtrl : public CWnd {
public:
    using CWnd::CWnd;
    bool SetTime(const DateValue& date); // clamped into the range
    DateValue GetTime() const;
    // A bound with year 0 leaves that side open.
    void SetRange(const DateValue& minDate, const DateValue& maxDate);
    void GetRange(DateValue& minDate, DateValue& maxDate) const;
};

// Tab strip (not a page container). Selection changes by the user first
// notify "changing", which may refuse, then "changed".
class CTabCtrl : public CWnd {
public:
    using CWnd::CWnd;
    int InsertItem(int index, const std::string& text); // returns the index
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const;
    bool SetItemText(int index, const std::string& text);
    std::string GetItemText(int index) const;
    int GetCurSel() const;
    int SetCurSel(int index); // no notifications, as the original; returns the previous
};

#endif
