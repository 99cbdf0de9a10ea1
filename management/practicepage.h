#ifndef MANAGEMENT_PRACTICEPAGE_H
#define MANAGEMENT_PRACTICEPAGE_H

// What the fertiliser, manure and tillage pages share: one grid of 200
// rows, one stored entry per row in grid order, a crop column refreshed
// from the sheet's selected crops on every visit (the other cells keep what was
// typed until OK, Apply or Cancel), a header double-click that sorts, and
// the grid menu and Delete key. A page supplies its grid, its change
// handler and its record arrays.

#include "management/gridrows.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"

#include <QPointer>

#include <cstdint>
#include <vector>

struct GridDesign;
struct Place;
struct ScenarioRecords;
struct ScenarioState;

class CPracticePage : public CPropertyPage {
    Q_OBJECT
public:
    bool OnSetActive() override;
    bool OnApply() override;
    QSize PageSizeHint() const override;

    CSpreadSheet3* Grid() const { return m_grid; }

protected:
    // `records`: the sheet's records, which the page's rows are stored in;
    // `state`: the sheet's, whose selected crops the crop column lists.
    CPracticePage(ScenarioRecords& records, const ScenarioState& state, int idd, const DialogTemplate& t, int maxRows,
                  int offsetCol);

    // What the grid's gestures do beyond editing: the grid menu with the
    // Delete key, and sorting on a header's double click.
    struct Gestures {
        bool menuAndDelete = true;
        bool headerSort = true;
    };
    // Makes the grid under its id, with its events; call in OnInitDialog.
    void CreatePracticeGrid(int id, const GridDesign& design, const Place& place, Gestures gestures);
    void CreatePracticeGrid(int id, const GridDesign& design, const Place& place)
    {
        CreatePracticeGrid(id, design, place, Gestures{});
    }

    virtual void OnChangeGrid(int col, int row) = 0;
    // The record's entries: how many, and the crop position of each.
    virtual int StoredCount() const = 0;
    virtual const int32_t* StoredCrops() const = 0;
    // Stores the rows: 0, or the 1-based row whose specific date cannot be read.
    virtual int StoreRows(const std::vector<GridRow>& rows) = 0;
    // The record's entries as rows, as the page fills its grid from them.
    virtual std::vector<GridRow> RecordRows() const = 0;

    // The grid's rows to store (wholly empty rows removed from the grid),
    // rows untouched since the page was first shown as the record holds them.
    std::vector<GridRow> TakeRowsToStore();

    // Stores the grid's rows; on a refusal tells the user, makes that row's
    // offset cell active and returns false, so the sheet stays on the page.
    bool StorePracticeRows();

    ScenarioRecords& m_records;
    const ScenarioState& m_state;
    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_handler;

private:
    int m_maxRows;
    int m_offsetCol;
    // The rows as first shown (after the page's own locks and blanks) and
    // the record's rows they were shown from.
    bool m_rowsShown = false;
    std::vector<GridRow> m_shownRows, m_recordRows;
};

#endif
