#ifndef PLATFORM_GRIDCORE_GRIDCORE_H
#define PLATFORM_GRIDCORE_GRIDCORE_H

// The widget-free heart of the spreadsheet grid CSpreadSheet3: cells, cell
// types, locks, colours, counts, sorting, rows, clipboard text and grid
// files. Hidden grids and tests use it alone; GridModel shows it in a view.
//
// Addressing: columns and rows count from 1; column 0 and row 0 are the
// headers. In a block, -1 as a column means every column, -1 as a row
// every row (a whole row or a whole column).
//
// Storage is sparse: rows are stored up to the last one holding a value,
// so a grid with a row maximum of 2,000,000 costs only what its data needs.
// Each stored row keeps its values as one text with the cells separated by
// tabs (no trailing empty cells), in a block of exactly its size: a
// nine-column weather row costs about its file line plus 16 bytes. Per-cell
// formats, locks and colours are kept per column as runs of rows, so
// marking a whole range, or every row one by one alike, costs one entry.
// Inserting, deleting, sorting, pasting and counting walk the stored rows
// and runs only, never up to the row maximum. Rows filled by viewRows keep
// no text until read or changed: their source makes it, the same text a
// fill would have stored, so they read, count and save alike.
//
// Values are texts:
//   text, static, button  the text itself
//   integer               a whole number, e.g. "12" ("%d" after an edit)
//   float                 a number, e.g. "0.35" ("0.350" after an edit to 3 places)
//   combo                 0-based index of the chosen entry, e.g. "2"
//   date                  "MMDDYYYY", zero padded, e.g. "01051990"
//   check box             "1" or "0"
// An empty value ("") is an empty cell.
//
// Values set from code are kept as given, so that what a page loaded reads
// back unchanged unless the user edits that cell: "88.125" in a 2-decimal
// cell stays "88.125", "1200." stays "1200.", "-0" stays "-0", a text
// longer than its cell's edit length stays whole. Only what names a value
// in the cell's own terms is translated: an entry's text in a combo cell
// becomes its index, " 1 51990" (month, day, year as "%2i%2i%4i") or a
// display form such as "05/JAN/1990" in a date cell becomes "01051990",
// any non-zero number in a check box "1". A text that is no value of the
// cell's type (letters in a number cell, 31 February) is stored as empty.
// Code is trusted with ranges: places, limits and locks apply to the
// user's edits and pastes (CommitEdit, PasteText), which store the text
// the type makes of them ("12.345" typed into a 2-decimal cell is stored
// as "12.35"). Tabs in a value become blanks, since the tab separates cells.
//
// Display texts follow the cell's type: numbers with the cell's places
// (a float cell of 2 places shows "88.125" as "88.12", an integer cell
// "2." as "2"), dates in the cell's date form, combo cells their entry's
// text, button cells their caption. A text cell holding a decimal number
// with more than six significant digits shows six, as the edit fields do
// ("0.69999999" shows "0.7"; a float's "%.8G" text carries such noise);
// everything else shows its value.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class CellKind : int { Text, Integer, Float, Combo, Date, Check, Button, Static };

// How date cells show their value.
enum class DateForm : int {
    DayMonYear,   // "05/JAN/1990"  (headers say "dd/MON/yyyy")
    DayMonthYear, // "05/01/1990"   (DD/MM/YYYY)
    MonthDayYear, // " 1/ 5/1990"   (month and day padded with a blank)
};

enum class CellAlign : int { Default, Left, Center, Right };

struct CellFormat {
    CellKind kind = CellKind::Text;
    int maxLength = 0;           // text: longest accepted edit, 0 = no limit
    int decimals = 2;            // float: places after the point
    bool hasMin = false, hasMax = false;
    double min = 0, max = 0;     // integer and float limits
    bool spin = false;           // integer: spin buttons in the editor
    std::vector<std::string> items; // combo entries
    std::string dateMin, dateMax;   // date limits as MMDDYYYY, "" = none
    DateForm dateForm = DateForm::DayMonYear;
    std::string buttonText;      // button caption

    static CellFormat Text(int maxLength = 0);
    static CellFormat Integer(double min, double max, bool spin = false);
    static CellFormat IntegerNoLimits();
    static CellFormat Float(int decimals, double min, double max);
    static CellFormat FloatNoLimits(int decimals);
    // Entries separated by tabs; a trailing tab ends the list.
    static CellFormat Combo(const std::string& tabSeparatedList);
    static CellFormat Date(const std::string& minMMDDYYYY, const std::string& maxMMDDYYYY,
                           DateForm form = DateForm::DayMonYear);
    static CellFormat Check();
    static CellFormat Button(const std::string& caption);
    static CellFormat Static();

    bool operator==(const CellFormat& o) const;
};

// A rectangle of cells, 1-based and inclusive; -1 = whole row or column.
struct GridBlock {
    int col1 = -1, row1 = -1, col2 = -1, row2 = -1;
};

struct SortKey {
    int col = 0; // 0 = unused key
    bool ascending = true;
};

// Result of reading a grid file or pasting text.
struct GridResult {
    bool ok = true;
    std::string error; // "file:line: what" when !ok
    int refused = 0;   // pasted cells left unchanged (locked or not a value of their type)
    int rows = 0, cols = 0; // size of the pasted text
};

// Told of every change, so a view can update exactly what changed.
class GridObserver {
public:
    virtual ~GridObserver() = default;
    virtual void gridCellsChanged(int col1, int row1, int col2, int row2) = 0;
    virtual void gridRowsInserted(int row, int count) = 0;
    virtual void gridRowsRemoved(int row, int count) = 0;
    virtual void gridReset() = 0;
};

// What a grid file may ask for; a file beyond these is refused, not
// allocated (a column costs a few hundred bytes, a row eight, even empty).
constexpr int kMaxGridCols = 16384;
constexpr int kMaxGridRows = 10000000;
constexpr int kMaxGridTextLength = 1000000; // a text cell's maxLength
constexpr int kMaxGridDecimals = 20;
constexpr double kMaxGridColWidth = 1000;   // characters

// Windows colour 0x00BBGGRR.
using WinColor = uint32_t;
constexpr WinColor kWhite = 0xFFFFFF;

class GridCore {
public:
    GridCore(int maxCols = 1, int maxRows = 1);
    ~GridCore();
    GridCore(const GridCore&) = delete;
    GridCore& operator=(const GridCore&) = delete;

    void setObserver(GridObserver* o) { m_observer = o; }
    // Counts every change an observer is told of (values, colours, formats,
    // headers, rows): a dialog that remembers it can tell whether anything
    // changed since, e.g. since the user's last check of the data.
    uint64_t generation() const { return m_generation; }

    // Shape. Lowering the row maximum drops the rows beyond it; lowering the
    // column count drops the columns beyond it.
    int maxCols() const { return m_maxCols; }
    int maxRows() const { return m_maxRows; }
    void setMaxCols(int n);
    void setMaxRows(int n);

    // Values and display texts (see the header comment). Outside the grid:
    // "" and no effect.
    std::string value(int col, int row) const;
    std::string displayText(int col, int row) const;
    // The values of columns 1..maxCols of a row at once (out[0] is column
    // 1), as value() gives them: for reading long grids row by row, reusing
    // `out`'s strings.
    void rowValues(int row, std::vector<std::string>& out) const;
    // The same values as views without a copy, into the grid's own text or,
    // for a row still kept by its source (viewRows), into `scratch`: valid
    // until the grid next changes or `scratch` is reused.
    void rowFields(int row, std::vector<std::string_view>& out, std::string& scratch) const;
    void setValue(int col, int row, const std::string& text);
    // What setValue would keep of `text` in this cell, without setting it.
    std::string keptValue(int col, int row, const std::string& text) const;
    // All values of a row at once (column 1 first), kept as setValue keeps them.
    void setRowValues(int row, const std::vector<std::string>& values);
    // Fills `count` rows from `firstRow` at once, kept as setRowValues keeps
    // them, with one notice for all: make(i, values) gives the values of
    // row firstRow + i (column 1 first, reusing the vector). Rows beyond the
    // row maximum are not made. The rows are kept by `make`: a row's texts
    // are made when it is read, and stored once it is changed, so a long
    // file opens without making the texts of rows nobody looks at. `make`
    // is kept until the next viewRows (rows it still keeps are stored first)
    // and is called from any thread that reads the grid, so it must only
    // read what it shares. A grid with formulas sets its rows one by one.
    using RowMaker = std::function<void(int index, std::vector<std::string>& values)>;
    void viewRows(int firstRow, int count, RowMaker make);
    // The index of the made row a row was filled from by viewRows (-1 for
    // any other row), and whether the row is still exactly as made: rows
    // keep their index when moved, inserted around or changed.
    struct RowOrigin {
        int index = -1;
        bool unchanged = false;
    };
    RowOrigin rowOrigin(int row) const;
    // A user's edit: refused (false, reason) for locked, static and button
    // cells and for texts that are no value of the type or break its limits.
    bool commitEdit(int col, int row, const std::string& text, std::string* reason = nullptr);
    // The value a text would be stored as in this cell; false when refused
    // as a user's edit.
    bool checkEdit(int col, int row, const std::string& text, std::string* stored,
                   std::string* reason = nullptr) const;

    // Formats, locks and colours of a block (-1 rules apply). A whole
    // column sets the column's own setting and drops per-cell settings of
    // that kind in it.
    const CellFormat& format(int col, int row) const;
    void setFormat(const GridBlock& b, const CellFormat& f);
    bool isLocked(int col, int row) const;
    void setLock(const GridBlock& b, bool locked);
    WinColor backColor(int col, int row) const;
    void setBackColor(const GridBlock& b, WinColor c);

    // Header texts: header(0..maxCols) of row 0; rowHeader(r) of column 0
    // ("" = show the row number).
    std::string header(int col) const;
    void setHeader(int col, const std::string& text);
    std::string rowHeader(int row) const;
    void setRowHeader(int row, const std::string& text);
    CellAlign align(int col) const;
    void setAlign(int col, CellAlign a);
    // Column width in characters; 0 = the view's default.
    double colWidth(int col) const;
    void setColWidth(int col, double chars);

    // Formula of a column: arithmetic (+ - * / parentheses) on numbers and
    // cell references, a column letter and "#" for the same row ("1-D#/C#")
    // or a column letter and a row number ("B3"). Formula cells are locked;
    // a row holding an empty or non-numeric reference, or dividing by zero,
    // gets an empty result. Rows recalculate when a value in them changes;
    // recalc() does all data rows.
    void setFormula(int col, const std::string& formula);
    std::string formula(int col) const;
    void recalc();

    // Last row and last column holding a value (0 when empty); empty rows
    // and columns before them count. Both are cheap to ask in a loop.
    int dataRowCount() const;
    int dataColCount() const;

    // Empties the unlocked cells of a block (formats stay).
    void clear(const GridBlock& b);
    void clearAll();
    // Inserts empty rows before `row`; rows pushed beyond the row maximum
    // are lost.
    void insertRows(int row, int count = 1);
    // Deletes rows row1..row2; the rows below move up.
    void deleteRows(int row1, int row2);

    // Sorts the rows of a block by one or two keys, stable, typed: numbers
    // by value, dates by time, texts without regard to case. Empty key cells
    // go last in either direction. A block spanning every column moves whole
    // rows (values with their per-cell settings); a narrower block moves the
    // values of its columns only. The last sort of each key column can be
    // read back with sortOrder (0 none, 1 ascending, 2 descending).
    void sort(const GridBlock& b, SortKey key1, SortKey key2 = {});
    int sortOrder(int col) const;
    // With this on, text cells that read as numbers sort by value, before
    // the texts that do not (tables read as text: "9.5" before "10.2").
    void setSortTextsAsNumbers(bool on) { m_sortTextsAsNumbers = on; }
    bool sortTextsAsNumbers() const { return m_sortTextsAsNumbers; }

    // Clipboard text: one line per row, cells separated by tabs, lines
    // ended by CR LF, cells as display texts.
    std::string copyText(const GridBlock& b) const;
    // Pastes tab-separated lines (CR LF or LF) with its top left cell at
    // (col, row), each cell as a user's edit; cells beyond the grid are
    // dropped, refused cells are counted and left unchanged.
    GridResult pasteText(int col, int row, const std::string& text);

    // Tab-separated text of rows 1..data × columns 1..data, value texts for
    // dates and combos as displayed, one line per row, LF.
    std::string tabText() const;
    // Our grid file: see gridfiletext.cpp for the format.
    std::string gridFileText(bool dataOnly) const;
    // Replaces the grid by a grid file; name is used in messages only.
    // A foreign or damaged file changes nothing.
    GridResult loadGridFileText(const std::string& text, const std::string& name);

    // Block with -1 expanded (and clipped to the grid); false when empty.
    bool resolve(const GridBlock& b, int& c1, int& r1, int& c2, int& r2) const;

    // Date helpers shared with the view: MMDDYYYY value <-> display.
    static std::string DateDisplay(const std::string& value, DateForm form);
    // Accepts MMDDYYYY (blank or zero padded) and the display forms;
    // "" when no valid date.
    static std::string DateValue(const std::string& text, DateForm form);

private:
    struct Row;
    struct Column;
    struct FileReader; // a grid file's lines, read before the grid changes

    // A stored row to change (nullptr when not stored): a row kept by its
    // source has its text made first, so every change starts from it.
    Row* rowAt(int row);
    const Row* rowAt(int row) const; // to read through rowText
    Row& ensureRow(int row);
    // A row's text: stored, or made by the source into `scratch`.
    std::string_view rowText(const Row& r, int row, std::string& scratch) const;
    std::string_view rowText(int row, std::string& scratch) const;
    void makeText(Row& r, int row);
    // Before a change that alters what a text is kept as (formats, columns,
    // a new source): every row still kept by its source gets its text.
    void makeAllTexts();
    // checkEdit's reading of a text by the cell's type alone (no place, no
    // lock): the value stored into `out`, or false and the reason.
    bool checkTyped(const CellFormat& f, std::string_view text, std::string& out, std::string* reason) const;
    // What a value set from code is kept as (see the header comment).
    std::string kept(const CellFormat& f, const std::string& text) const;
    // What the grid itself stores for a number it made (a formula's result):
    // the text an edit would store.
    std::string typed(const CellFormat& f, const std::string& text) const;
    void storeValue(int col, int row, const std::string& v); // no recalc, no notice
    // The text of a row that held nothing, given its values (setRowValues).
    void keptRowText(int row, const std::vector<std::string>& values, std::string& text) const;
    void noteRowWidth(int fieldsBefore, int fieldsAfter);
    void recalcRow(int row);
    void recalcRow(int row, const std::vector<int>& formulaCols);
    std::vector<int> formulaColumns() const; // 1-based columns that hold a formula
    void trimRows();
    void changed(int c1, int r1, int c2, int r2);
    void setColumnAttr(int col, int kind, const void* v); // helper for whole-column settings

    int m_maxCols;
    int m_maxRows;
    std::vector<Row> m_rows;          // rows 1..m_rows.size(), only up to the last stored one
    std::shared_ptr<const RowMaker> m_source; // makes the rows viewRows keeps
    std::vector<Column> m_cols;       // 0..m_maxCols
    std::map<int, std::string> m_rowHeaders;
    std::map<int, int> m_sortOrder;
    bool m_sortTextsAsNumbers = false;
    bool m_hasFormula = false;
    mutable int m_dataCols = 0; // cached dataColCount, -1 = count again
    GridObserver* m_observer = nullptr;
    uint64_t m_generation = 0;
};

// Column letters of formulas: A = 1, Z = 26, AA = 27; 0 for what is no
// column (other characters, or beyond kMaxGridCols).
int ColumnFromLetters(const std::string& letters);

#endif
