#ifndef OBSERVED_EXPDATACOMMONVALUES_H
#define OBSERVED_EXPDATACOMMONVALUES_H

// The second base of every page of the observed-data sheet: what the sheet
// needs to treat all pages alike without knowing their classes. It holds
// the page's grid (as ExpDataGrid: the page sets it when its grid exists),
// whether the page has loaded, its kind (0 dated rows, 1 rows by depth),
// the title its order messages name, and the result of its last check.
//
// Order of calls: the page constructor sets kind and title; the sheet sets
// the checker; the page's OnInitDialog sets the grid, calls LoadData and
// then SetLoaded; on OK the sheet calls WarnDataErrors, then HasErrors, on
// every page.

#include <string>

namespace observed {

class CExpDataOrderCheck;
class ExpDataGrid;

class ExpData_CommonValues {
public:
    ExpData_CommonValues() = default;
    ExpData_CommonValues(const ExpData_CommonValues&) = delete;
    ExpData_CommonValues& operator=(const ExpData_CommonValues&) = delete;

    // A loaded page with rows runs its check; an order error is shown in a
    // warning box ("NIVOR2"). A page never loaded, or empty, keeps its last result.
    virtual void WarnDataErrors();
    // The page's reader; the base loads nothing.
    virtual void LoadData() {}
    // The page's check: the daily or layer order check by kind. Sets the
    // error flag; returns the message ("" when in order).
    virtual std::string CheckDateOrder();

    bool HasErrors() const { return m_bHasErrors; }
    bool IsLoaded() const { return m_bLoaded; }
    void SetOrderChecker(const CExpDataOrderCheck* check) { m_pOrderCheck = check; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    const std::string& GetTitle() const { return m_strTitle; }

protected:
    ~ExpData_CommonValues() = default; // pages are destroyed as themselves

    void SetGrid(const ExpDataGrid* grid) { m_grid = grid; }
    const ExpDataGrid* Grid() const { return m_grid; }
    int GridRowCount() const;
    void SetLoaded() { m_bLoaded = true; }

    bool m_bHasErrors = false;
    int m_nKind = 0;
    std::string m_strTitle;
    const CExpDataOrderCheck* m_pOrderCheck = nullptr;

private:
    const ExpDataGrid* m_grid = nullptr;
    bool m_bLoaded = false;
};

} // namespace observed

#endif
