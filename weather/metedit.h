#ifndef WEATHER_METEDIT_H
#define WEATHER_METEDIT_H

// The weather file editors: CMetEdit (dialog 204) for daily ".met" files
// and CHrlyMetEdit (dialog 261) for hourly ".hmt" files. Both open the file
// at the path they are given in a grid, keep a copy of it as path +
// ".backup" while they are open, and let the user edit cells, insert and
// delete days, verify the data, plot a column (double click on its title),
// compute column statistics (right click, menu 210) and save (Save, Save
// As) or leave the file as it was (Cancel).
//
//   CMetEdit dlg(path);        // the file to edit (its name may be new)
//   dlg.DoModal();
//
// The file format, row checks and grid checks are in metfile.h,
// metchecks.h and metgridcheck.h; this class gathers the grid's cells and
// shows what they decide. The two editors differ only in the table of
// their MetEditorLayout.

#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "weather/metgridcheck.h"
#include "weather/metrecords.h"
#include "weather/metrecordsview.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MetEditorLayout {
    int idd;
    MetKind kind;
    const char* caption;
    int gridId, insertId, deleteId, verifyId, saveAsId, countId;
    const char* saveAsFilter;
    const char* saveAsExt;
    int firstPlotColumn; // columns from here on can be plotted
};

class CWeatherEditor : public CDialog {
    Q_OBJECT
public:
    enum : int { IDC_INSTRUCTIONS = 1477 };

    bool OnInitDialog() override;
    // Save. With nothing changed since the file was read, the file is left
    // byte for byte as it is and the editor closes.
    void OnOK() override;
    void OnCancel() override; // restores the file from its backup

    // Copies the file to its backup, reads it and fills the grid; the number
    // of records read (0 for a file that does not exist yet, -1 when the
    // file was refused, with its message shown).
    int LoadMetFile();
    void FormatGrid(int rows);
    bool ValidateGrid();

    void OnInsertDay();
    void OnDelete();
    void OnVerifyData();
    void OnSaveAs();
    void OnBlockSelected(int col1, int row1, int col2, int row2);
    void OnGridClick(int col, int row);
    void ShowColumnStatistics(int clickType, int col, int row, int x, int y);
    void PlotColumn(int col, int row);
    void ApplyClipboardAction(int row, int col, int action);

    const MetEditorLayout& Layout() const { return m_layout; }
    CSpreadSheet3* Grid() const { return m_gridData; }

    QPointer<CSpreadSheet3> m_gridData;
    int m_nKindFlag = 0;
    int m_nRowCount = 0;
    int m_nDayCount = 0; // hourly: m_nRowCount / 24
    int m_nFirstJulianDay = 0;
    std::string m_strFolder;

    // The file edited; Save As changes it.
    const std::string& Path() const { return m_strPath; }

protected:
    CWeatherEditor(const MetEditorLayout& layout, std::string path, QWidget* parent);

    // The rows written and checked: the records read, changed by insertions
    // and deletions, and any rows typed below them.
    int RowsInUse() const;
    void ShowTotal();
    // Column 1 of every row in use gets its consecutive date.
    void RewriteDates();
    // Builds the file text from the grid, in pieces to be written one after
    // another; false (message shown) when a row has no date or there is
    // nothing to save.
    bool BuildFileText(std::vector<std::string>& pieces);
    // Save and Save As: a Save As to a new name writes even when nothing
    // was changed.
    void Save(bool toNewName);

private:
    MetEditorLayout m_layout;
    std::string m_strPath;
    bool m_refused = false;
    // The file opened and whether its ".backup" was made: Cancel puts back
    // only a backup this editor made, never one an earlier session left.
    std::string m_openedPath;
    bool m_openedExisting = false;
    bool m_backupMade = false;
    // A save to a file that was there when opened: its backup goes and the
    // editor closes. After a Save As or the first save of a new file it stays.
    bool FinishSaveOfOpenedFile();
    // The grid's change count when it last held what the file holds, and
    // when the user's last check ran (with its result): Save checks again
    // only when something changed since.
    uint64_t m_cleanGeneration = 0;
    uint64_t m_verifiedGeneration = UINT64_MAX;
    bool m_verifiedOk = false;
    std::string m_verifiedProblem; // the first failure of that check
    // The rows as the last check read them for the file, for
    // m_verifiedGeneration: a save of what was checked writes them instead
    // of reading every cell again. Emptied once saved.
    MetGridRecords m_checkedRows;
    // The records read, which the grid shows until rows are changed.
    std::unique_ptr<MetRecordsView> m_records;
    // Record 1 does not match the data: the reading said the dates will be
    // corrected on save, so Save writes even without an edit.
    bool m_record1Pending = false;
};

class CMetEdit : public CWeatherEditor {
    Q_OBJECT
public:
    enum : int {
        IDD = 204,
        IDC_GRID = 1505,
        IDC_INSERT_DAY = 1474,
        IDC_DELETE = 1069,
        IDC_VERIFY = 1071,
        IDC_SAVE_AS = 1478,
        IDC_COUNT = 1475,
    };
    explicit CMetEdit(std::string path, QWidget* parent = nullptr);
};

class CHrlyMetEdit : public CWeatherEditor {
    Q_OBJECT
public:
    enum : int {
        IDD = 261,
        IDC_GRID = 1580,
        IDC_INSERT_DAY = 1587,
        IDC_DELETE = 1582,
        IDC_VERIFY = 1584,
        IDC_SAVE_AS = 1585,
        IDC_COUNT = 1586,
    };
    explicit CHrlyMetEdit(std::string path, QWidget* parent = nullptr);
};

#endif
