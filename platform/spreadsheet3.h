#ifndef PLATFORM_SPREADSHEET3_H
#define PLATFORM_SPREADSHEET3_H

// The spreadsheet grid of the dialogs: a QTableView over a GridCore (see
// gridcore.h for values, types and the -1 rules), driven the way the pages
// drive it: a cursor (SetCol/SetRow, 1-based; 0 = header; -1 = whole row or
// column) says which cell or block the next call reads or changes, and
// numbered actions (SetAction) work on it.
//
//   grid.SetCol(2); grid.SetRow(5); grid.SetValue("12");
//   grid.SetCol(1); grid.SetRow(-1); grid.SetCellFormat(CellFormat::Date("", ""));
//   grid.SetBlockMode(true); grid.SetCol(1); grid.SetRow(2); grid.SetCol2(-1); grid.SetRow2(4);
//   grid.SetAction(CSpreadSheet3::ActionClear); grid.SetBlockMode(false);
//
// Events are callbacks with the original arguments; they fire for the
// user's actions (and for the matching calls that simulate them in tests),
// not for changes made from code.

#include "platform/gridcore/gridcore.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <string>

struct GridDesign;
struct GridPrintSettings;
class GridModel;

class CSpreadSheet3 : public QTableView {
    Q_OBJECT
public:
    // The grid's action numbers.
    enum Action {
        ActionClear = 3,      // empties the block's unlocked cells
        ActionDeleteRow = 5,  // deletes the block's rows (Row..Row2)
        ActionInsertRow = 7,  // inserts a row at Row (Row..Row2 in block mode)
        ActionRecalc = 11,    // recomputes the formulas
        ActionDeselect = 14,  // drops the selection
        ActionCopy = 22,      // selection to the clipboard
        ActionCut = 23,       // copy, then clear the selection
        ActionPaste = 24,     // clipboard at the selection's top left cell
    };

    explicit CSpreadSheet3(QWidget* parent = nullptr);
    ~CSpreadSheet3() override;

    GridCore& Core() { return m_core; }
    GridModel* Model() const { return m_model; }
    // Shapes the grid from its dialog's design table.
    void ApplyDesign(const GridDesign& design);

    // ---- cursor --------------------------------------------------------
    void SetCol(int col) { m_col = col; }
    void SetRow(int row) { m_row = row; }
    void SetCol2(int col) { m_col2 = col; }
    void SetRow2(int row) { m_row2 = row; }
    int GetCol() const { return m_col; }
    int GetRow() const { return m_row; }
    int GetCol2() const { return m_col2; }
    int GetRow2() const { return m_row2; }
    // Block mode: formats, locks, colours and actions take Col..Col2 × Row..Row2.
    void SetBlockMode(bool on) { m_blockMode = on; }
    bool GetBlockMode() const { return m_blockMode; }

    // Cell at the cursor; row 0 = the column's title, column 0 = the row's.
    std::string GetText() const;  // display text
    std::string GetValue() const; // value text
    void SetText(const std::string& text);
    void SetValue(const std::string& value);

    int GetMaxRows() const { return m_core.maxRows(); }
    int GetMaxCols() const { return m_core.maxCols(); }
    void SetMaxRows(int n) { m_core.setMaxRows(n); }
    void SetMaxCols(int n);
    int GetDataRowCnt() const { return m_core.dataRowCount(); }
    int GetDataColCnt() const { return m_core.dataColCount(); }

    int GetActiveCol() const;
    int GetActiveRow() const;
    void SetActiveCell(int col, int row);
    int GetTopRow() const;
    void SetTopRow(int row);

    void SetAction(int action);

    // The selected block; -1 = every column (whole rows selected) or every
    // row (whole columns selected); all 0 when nothing is selected.
    int GetSelBlockCol() const { return m_sel.col1; }
    int GetSelBlockRow() const { return m_sel.row1; }
    int GetSelBlockCol2() const { return m_sel.col2; }
    int GetSelBlockRow2() const { return m_sel.row2; }
    // Selects a block as the user would (fires BlockSelected for more than one cell).
    void SetSelection(int col1, int row1, int col2, int row2);

    // ---- formats at the cursor (cell, block, whole row or column) -------
    void SetCellFormat(const CellFormat& f);
    const CellFormat& GetCellFormat() const { return m_core.format(m_col, m_row); }
    void SetLock(bool locked);
    bool GetLock() const { return m_core.isLocked(m_col, m_row); }
    void SetBackColor(WinColor color); // 0x00BBGGRR
    WinColor GetBackColor() const { return m_core.backColor(m_col, m_row); }
    void SetFormula(const std::string& formula) { m_core.setFormula(m_col, formula); }

    // ---- columns and rows ---------------------------------------------
    void SetColWidth(int col, double chars);
    double GetColWidth(int col) const { return m_core.colWidth(col); }
    void SetAlign(int col, CellAlign a) { m_core.setAlign(col, a); }
    // Widest display text of a column in characters, plus 0.5 (fits the column to its text).
    double GetMaxTextColWidth(int col) const;
    void FitColWidthToText(int col) { SetColWidth(col, GetMaxTextColWidth(col)); }

    // Sorts rows row1..row2 (cols col1..col2) by one or two keys (key 0 = none).
    void Sort(int col1, int row1, int col2, int row2, int key1, bool ascending1, int key2 = 0,
              bool ascending2 = true);
    int GetSortOrder(int col) const { return m_core.sortOrder(col); } // 0 none, 1 up, 2 down
    // Text cells that read as numbers sort by value (see GridCore).
    void SetSortTextsAsNumbers(bool on) { m_core.setSortTextsAsNumbers(on); }

    // Whether the Delete of the context menu and key deletes the block's
    // rows (true) or empties its cells (false).
    void SetDeleteRemovesRows(bool rows) { m_deleteRemovesRows = rows; }
    bool GetDeleteRemovesRows() const { return m_deleteRemovesRows; }

    // SetReDraw(false) stops the view following each change (a long fill
    // goes faster); SetReDraw(true) brings it up to date at once.
    void SetReDraw(bool on);
    bool GetReDraw() const;
    // Kept for the original call shapes: the view repaints itself.
    void Refresh() {}

    // ---- files and printing (false with LastError() on failure) --------
    bool SaveTabFile(const std::string& path);                  // tab-separated data rectangle
    bool SaveToFile(const std::string& path, bool dataOnly);    // our grid file
    bool LoadFromFile(const std::string& path);                 // refuses foreign files
    bool Print(const GridPrintSettings& settings);              // printer, or PDF when pdfPath is set
    const std::string& LastError() const { return m_lastError; }

    // ---- events --------------------------------------------------------
    std::function<void(int col, int row)> onChange;   // after the user's edit
    // Before a user's typed edit is stored (the cell type's own checks
    // passed): "" takes it; otherwise the edit is refused, the cell keeps
    // its value and the grid shows the text returned (the standard prompt).
    std::function<std::string(int col, int row, const std::string& text)> onValidateEdit;
    // The one wording of a typed edit the grid does not take, naming the
    // column and row: "Day, row 3: \"31\" was not taken (why).\nThe cell
    // keeps its value."
    std::string RefusedEditText(int col, int row, const std::string& text, const std::string& reason) const;
    std::function<void(int col, int row)> onClick;    // row 0 / col 0 = header
    std::function<void(int col, int row)> onDblClick; // row 0 = column title
    // type 0 = cell, 1 = column title, 2 = row number; x, y on the screen
    std::function<void(int type, int col, int row, int x, int y)> onRightClick;
    // Windows key code (46 = Delete); shift: 1 Shift, 2 Ctrl, 4 Alt
    std::function<void(int key, int shift)> onKeyDown;
    std::function<void(int col, int row, int newCol, int newRow, bool& cancel)> onLeaveCell;
    std::function<void(int col, int row, int state)> onButtonClicked;
    std::function<void(int col1, int row1, int col2, int row2)> onBlockSelected;
    // Asked when the pointer rests on a cell; set show = true and text to give a tip.
    std::function<void(int col, int row, int& multiLine, int& width, std::string& text, bool& show)>
        onTextTipFetch;

    // The user's gestures, for tests and the view's own event handlers.
    bool EditCell(int col, int row, const std::string& text); // as typed and committed
    void ClickCell(int col, int row);
    void DoubleClickCell(int col, int row);
    void RightClickCell(int col, int row, int x, int y);
    void PressButton(int col, int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Typing never searches: a key that cannot start an edit of the current
    // cell (a locked cell, an edit about to open) must not move the current
    // cell to another row, where the next keys would land unseen.
    void keyboardSearch(const QString&) override {}
    void contextMenuEvent(QContextMenuEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    GridBlock cursorBlock() const;
    GridBlock selectionBlock() const; // with -1 for whole rows or columns
    void copySelection(bool cut);
    void pasteAtSelection();
    void updateSelectionBlock();
    int pixelsForChars(double chars) const;
    // The least width that shows a column's title uncut: its longest line,
    // or its widest word where the titles wrap.
    int headerTextWidth(int col) const;
    void fitRowHeaders();

    GridCore m_core;
    GridModel* m_model = nullptr;
    int m_col = 1, m_row = 1, m_col2 = 1, m_row2 = 1;
    bool m_blockMode = false;
    bool m_deleteRemovesRows = false;
    GridBlock m_sel{0, 0, 0, 0};
    enum class SelKind { Cells, Rows, Cols } m_selKind = SelKind::Cells;
    bool m_quiet = false; // code moves the active cell: no LeaveCell
    bool m_leaveRefused = false; // LeaveCell kept the user in the cell: no Click
    std::string m_lastError;
};

#endif
