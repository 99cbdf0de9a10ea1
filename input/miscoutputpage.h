#ifndef INPUT_MISCOUTPUTPAGE_H
#define INPUT_MISCOUTPUTPAGE_H

// "Misc. Output Items" (dialog 132), the fourth page of the output control
// sheet: the node whose breakthrough values the engine reports (1..300) and
// the chemical-equilibrium, microbial-growth and phosphorus switches as
// Yes/No pairs.
//
// "Browse Nodes" reloads the site record and asks the node browser for a
// node; the browser is plugged in (input/inputpagedialogs.h), and the
// button is disabled while none is.

#include "input/runcontrols.h"
#include "platform/propertypage.h"

#include <string>

struct ScenarioRecords;

class CMyPropertyPage44 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 132,
        IDC_NODE = 1008,
        IDC_NODE_SPIN = 1229,
        IDC_BROWSE_NODES = 1367,
        IDC_CHEM_YES = 1231,
        IDC_CHEM_NO = 1235,
        IDC_MICROBIAL_YES = 1066,
        IDC_MICROBIAL_NO = 1075,
        IDC_PHOS_YES = 1232,
        IDC_PHOS_NO = 1236,
    };

    // `scenarioDir`: the scenario whose saved profile the node browser shows.
    CMyPropertyPage44(ScenarioRecords& records, std::string scenarioDir);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnBrowseNodes();

    MiscOutputItems m_values;

private:
    const std::string m_scenarioDir;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
