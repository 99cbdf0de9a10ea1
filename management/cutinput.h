#ifndef MANAGEMENT_CUTINPUT_H
#define MANAGEMENT_CUTINPUT_H

// "Cutting" (dialog 219): the cuttings of forage crops, one grid row each,
// kept in "FORGMOW.DAT" of the scenario folder for the engine and, on OK,
// in the cutting arrays of the management record it is given. The grid
// always opens with the file; OK writes the rows in date order (an empty
// grid deletes the file) and changes the record only once the file is
// written. OK with no edit leaves the file as it is; cuttings the file held
// but the grid could not show are dropped only after a question naming how
// many.

#include "platform/dialog.h"
#include "platform/spreadsheetcommandhandler.h"

#include <QPointer>

#include "platform/spreadsheet3.h"
#include "shared/unreadrecords.h"

#include <string>

struct CMasterm;
struct ScenarioState;

class CCUTInput : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 219, IDC_GRID = 1536, IDC_DELETE_ROW = 3, IDC_DELETE_ALL = 4 };

    // `scenarioDir`: the scenario whose side file the dialog edits;
    // `management`: the record that takes the cuttings; `state`: the
    // scenario's, whose weather period the date cells accept; `startupDir`:
    // the installation's, whose "FORGMOW.DAT" heads a new side file.
    CCUTInput(CMasterm& management, std::string scenarioDir, const ScenarioState& state, std::string startupDir,
              QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid.data(); }

private:
    void ReadForgMow();

    CMasterm& m_management;
    const std::string m_scenarioDir;
    const ScenarioState& m_state;
    const std::string m_startupDir;
    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_commands;
    nivor::UnreadRecords m_unread; // what the file held that the grid does not show
    std::string m_opened;          // the grid as opened: OK with no edit leaves the file as it is
};

#endif
