#ifndef MANAGEMENT_CO2INPUT_H
#define MANAGEMENT_CO2INPUT_H

// "CO2 Input" (dialog 214): the CO2 concentration year by year, opened
// from the site sheet's "General Information" page. The grid opens with the
// record's series, overlaid by "yearco2.dat" of the scenario folder; OK
// writes the years in order to that file for the engine (an empty grid
// deletes it) and, once the file is written, into the management record it
// was given (the open sheet's). OK with no edit leaves the file as it is;
// years the file held but the grid could not show are dropped only after a
// question naming how many.

#include "platform/dialog.h"

#include <QPointer>

#include "platform/spreadsheet3.h"
#include "shared/unreadrecords.h"

#include <string>

struct CMasterm;

class CCO2Input : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 214, IDC_GRID = 1538, IDC_DELETE_ROW = 3, IDC_DELETE_ALL = 4 };

    // `scenarioDir`: the scenario whose side file the dialog edits;
    // `management`: the record that takes the series.
    CCO2Input(CMasterm& management, std::string scenarioDir, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid.data(); }

private:
    void ReadYearCo2();

    CMasterm& m_management;
    const std::string m_scenarioDir;
    QPointer<CSpreadSheet3> m_grid;
    nivor::UnreadRecords m_unread; // what the file held that the grid does not show
    std::string m_opened;          // the grid as opened: OK with no edit leaves the file as it is
};

#endif
