#ifndef CROPS_DSSATSIMCNTRL_H
#define CROPS_DSSATSIMCNTRL_H

// "DSSAT Simulation Control": edits the control file of one DSSAT species
// in the scenario folder it is made for: simulation and output
// switches, soil factors, and the root growth factors of the root layers,
// which follow the scenario soil's numerical layers. The database's
// "dssat.qvx" gives the defaults and the comment lines of the file written.
// OK with no change leaves an existing file byte for byte; a file that
// cannot be read is replaced only when the user agrees.

#include "crops/dssatcontrol.h"
#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "shared/unreadrecords.h"

#include <QPointer>

#include <string>

struct CMasterp;

class CDssatSimCntrl : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 234,
        IDC_SPECIES = 1064,
        IDC_NITRIFICATION = 1532,
        IDC_FERTILITY = 1059,
        IDC_INOCULATION = 1060,
        IDC_NFIXATION = 1533,
        IDC_FREQUENCY = 1062,
        IDC_TREATMENT = 1063,
        IDC_DAILY = 1556,
        IDC_HOURLY = 1557,
        IDC_ROOT_GRID = 1539,
        IDC_USER_SRGF = 1547,
        IDC_CALC_SRGF = 1548,
        IDC_CALCULATE = 1549,
        IDC_CALC_GROUP = 1552,
        IDC_MAX_DEPTH = 1534,
        IDC_EXPONENT = 1535,
        IDC_MAX_DEPTH_LABEL = 1550,
        IDC_EXPONENT_LABEL = 1551,
    };
    // The "Yes" radio of each pair, in data-line order: seven simulation
    // switches, then the eleven output switches.
    static const int kSimulationYes[7];
    static const int kOutputYes[10];

    // `site`: the scenario's site record, whose soil the root layers follow.
    // `databaseDir`: the installation's, whose "DSSAT/dssat.qvx" holds the defaults.
    CDssatSimCntrl(const CMasterp& site, std::string scenarioDir, std::string databaseDir, std::string species,
                   QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The scenario's control file of the species when it exists, else the
    // scenario's "dssat.qvx".
    std::string GetControlFilePath() const;
    // The file the dialog writes ("" for a name without one).
    std::string SaveFilePath() const;

    const DssatControl& Control() const { return m_control; }
    CSpreadSheet3* Grid() const { return m_grid.data(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The database's "dssat.qvx": the defaults and the comment lines.
    std::string DefaultControlFilePath() const;
    // False when the user declined the default file (the dialog then ends).
    // A file there that cannot be read is said so, and the defaults shown.
    bool LoadControlFile(const std::string& path);
    void LoadDefaultControlFile(const std::string& path);
    void FitRootLayers();
    void FillGrid();
    void OnUserSrgf();
    void OnCalculatedSrgf();
    void OnCalculate();
    void EnableCalculation(bool on);

    const CMasterp& m_site;
    std::string m_scenarioDir;
    std::string m_databaseDir;
    std::string m_species;
    DssatControl m_control;
    DssatControl m_opened; // as shown at opening: OK writes only after a change
    nivor::UnreadRecords m_unread; // the control file, when it could not be read
    QPointer<CSpreadSheet3> m_grid;
};

#endif
