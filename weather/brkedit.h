#ifndef WEATHER_BRKEDIT_H
#define WEATHER_BRKEDIT_H

// The breakpoint file editor (dialog 207) and the intensity-bounds dialog
// (372) of its "Smooth Abnormal Intensity" button.
//
//   CBrkEdit dlg(path);        // the file to edit (its name may be new)
//   dlg.DoModal();
//
// Three groups take turns: the storm list; one storm's breakpoints, which
// must pass the storm checks (brkeditrows.h) before they go back into the
// list; and the entry of a new storm's date. Nothing is written before Save,
// Save As or the smoothing.

#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "weather/brkfile.h"

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

class CGetIntensityBounds : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 372, IDC_MIN = 1697, IDC_MAX = 1799 };
    explicit CGetIntensityBounds(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    float GetMinIntensity() const { return m_min; }
    float GetMaxIntensity() const { return m_max; }

private:
    float m_min = 0.1f;
    float m_max = 10.0f;
};

class CBrkEdit : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 207,
        IDC_STORMS = 1077,
        IDC_POINTS = 1480,
        IDC_NEW_STORM = 1484,
        IDC_EDIT_STORM = 1071,
        IDC_INSERT_STORM = 1070,
        IDC_DELETE_STORM = 1069,
        IDC_SAVE_AS = 1068,
        IDC_APPEND_STORM = 1076,
        IDC_SMOOTH = 2029,
        IDC_POINTS_CANCEL = 1472,
        IDC_INSERT_POINT = 1072,
        IDC_POINTS_SAVE = 1473,
        IDC_DELETE_POINTS = 1073,
        IDC_CLEAR_ALL = 1074,
        IDC_VERIFY = 1075,
        IDC_DATE = 1058,
        IDC_POINT_COUNT = 1059,
        IDC_DURATION = 1060,
        IDC_TOTAL_RAIN = 1061,
        IDC_CONTINUE = 1485,
        IDC_NEW_CANCEL = 1486,
        IDC_COUNTS = 1475,
        IDC_HINT = 1487,
        // The point group's labels, shown and hidden with it.
        IDC_DATE_LABEL = 1488,
        IDC_POINT_COUNT_LABEL = 1489,
        IDC_DURATION_LABEL = 1490,
        IDC_TOTAL_RAIN_LABEL = 1491,
    };
    explicit CBrkEdit(std::string path, QWidget* parent = nullptr);

    // The file edited; Save As changes it.
    const std::string& Path() const { return m_strPath; }

    bool OnInitDialog() override;
    // Writes the file and closes; stays open when it cannot. With no storm
    // changed the file stays byte for byte as it was opened.
    void OnOK() override;

    int ReadBrkFile();
    void EditStormBreakpoints(int col, int row);
    bool ValidateStorms();
    void OnSavePoints();
    void OnPointsCancel();
    void OnDeletePoints();
    void OnClearAll();
    void OnInsertPointAbove();
    void OnVerifyData() { ValidateStorms(); }
    void OnInsertStormAbove();
    void OnAppendStormBelow();
    void OnContinue();
    void OnNewStormCancel();
    void OnDeleteStorm();
    void OnSmoothAbnormalIntensity();
    void OnSaveAs();
    // Save and Save As: a Save As to a new name writes even when nothing
    // was changed.
    void Save(bool toNewName);
    void UpdatePointsSummary();

    CSpreadSheet3* StormGrid() const { return m_storms; }
    CSpreadSheet3* PointGrid() const { return m_points; }
    CSpreadSheet3* NewStormGrid() const { return m_newStorm; }
    enum class Group { Storms, Points, NewStorm };
    Group ShownGroup() const { return m_group; }
    double LowerKey() const { return m_lowerKey; }
    double UpperKey() const { return m_upperKey; }

private:
    void ShowGroup(Group g);
    void ShowStormCount();
    void WriteStormRow(int row, const BrkPointStorms& storm);
    double RowKey(int row, int col) const;
    int StormRows() const;
    std::string NormalizedPath() const;

    QPointer<CSpreadSheet3> m_storms, m_points, m_newStorm;
    int m_nStormCount = 0;
    std::vector<BrkPointStorms> m_stormsAsRead;
    // What the reader could not read, from the storm it stopped at to the
    // end of the file: not shown, and written back as it is by a save.
    std::string m_unreadTail;
    // The storm grid's change count when it held what the file holds.
    uint64_t m_cleanGeneration = 0;
    int m_nStormsRead = 0;
    int m_nEditingExisting = 1;
    double m_farFutureKey = 0, m_farPastKey = 0;
    double m_upperKey = 0, m_lowerKey = 0;
    int m_nCurrentRow = 0;
    std::string m_strPath;
    std::string m_strFolder;
    std::string m_strDateValue;
    Group m_group = Group::Storms;
    bool m_startMinuteAsked = false;
};

#endif
