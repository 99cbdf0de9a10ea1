#ifndef INPUT_OBSERVEDDATA_H
#define INPUT_OBSERVEDDATA_H

// "Observed Plant Data" (dialog 264): measured canopy rows by date, kept in
// "canopy.dat" of the scenario folder with the switch that tells
// the engine to use them. Touches no record. "Save Data" writes the rows in
// date order (an empty grid deletes the file); dates outside the weather
// period are refused. With nothing edited it leaves the file as it is; rows
// the file held that could not be read are dropped only after a question
// naming how many.

#include "platform/dialog.h"

#include <QPointer>

#include "platform/spreadsheet3.h"
#include "shared/unreadrecords.h"

#include <string>

struct ScenarioState;

class CObservedData : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 264, IDC_GRID = 1607, IDC_USE_FILE = 1620, IDC_DELETE_ALL = 1606, IDC_DELETE_ENTRY = 1605 };

    // scenarioDir: the scenario whose "canopy.dat" is edited; state: its
    // state, whose weather period bounds the dates; startupDir: the
    // installation's, whose "canopy.dat" gives a new file its comment lines.
    CObservedData(std::string scenarioDir, const ScenarioState& state, std::string startupDir,
                  QWidget* parent = nullptr);

    int m_useFile = 0;

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    // The check box and the grid as one text, to tell whether anything was edited.
    std::string OpenedState() const;
    std::string CanopyPath() const;

    std::string m_scenarioDir;
    const ScenarioState& m_state;
    std::string m_startupDir;
    QPointer<CSpreadSheet3> m_grid;
    nivor::UnreadRecords m_unread; // rows the file held that the grid does not show
    std::string m_opened;
};

#endif
