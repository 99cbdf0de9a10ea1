#ifndef CROPS_DSSATSELECTION_H
#define CROPS_DSSATSELECTION_H

// "DSSAT Species/Cultivar Input": picks the DSSAT cultivars of the scenario
// (the folder it is made for) from the database's cultivar files (databaseDir +
// "/DSSAT"), merged with the scenario's own, one tab per chosen cultivar
// with its coefficients; opens the simulation control of any species. OK
// rewrites the scenario's cultivar files and the database-location block of
// its control files, asking first when a cultivar file it could not read
// would go; OK with no change and Cancel write nothing.

#include "crops/cultivar.h"
#include "platform/dialog.h"
#include "shared/unreadrecords.h"

#include <string>
#include <vector>

struct CMasterp;

class CDssatSelection : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 231,
        IDC_SPECIES = 1511,
        IDC_CULTIVAR = 1500,
        IDC_CULTIVAR_LABEL = 1530,
        IDC_ADD = 3,
        IDC_REMOVE = 4,
        IDC_TABS = 1512,
        IDC_ECOTYPE = 1386,
        IDC_ECOTYPE_LABEL = 1529,
        IDC_SIM_SPECIES = 1531,
    };
    // Description text and value box of coefficient rows 1 to 15.
    static const int kDescriptionIds[kMaxCoefficients];
    static const int kValueIds[kMaxCoefficients];

    // `site`: the scenario's site record, which "Simulation Control" lays
    // the root layers out on; `databaseDir`: the installation's, whose
    // "DSSAT" folder holds the cultivars and the default control file.
    CDssatSelection(const CMasterp& site, std::string scenarioDir, std::string databaseDir, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    const std::vector<CCultivar>& Selected() const { return m_selected; }
    const std::vector<CCultivar>& Available() const { return m_available; }
    int CurrentTab() const { return m_current; }

protected:
    void DoDataExchange(CDataExchange*) override {}

private:
    int LoadScenarioCultivars();
    void ReadDatabaseCultivars(int species);
    // The database's cultivar file of a species row.
    std::string DatabaseCultivarPath(int species) const;
    void OnSelchangeSpecies();
    void OnSelchangeCultivar();
    void OnAddCultivar();
    void OnRemoveCultivar();
    bool OnTabSelchanging();
    void OnTabSelchange();
    void OnSelchangeSimControlSpecies();
    void StoreCoefficientEdits();
    void ShowCurrentCultivar();
    void SelectSpeciesOfCurrentTab();
    void AddCultivarTab(int entry, const std::string& label);
    void ShowCultivarControls(bool show, bool rows);
    // Rewrites the database-location block of the scenario's control files.
    void UpdateSpeciesControlFiles();
    // Names each species with a cultivar file but no control file.
    void WarnMissingControlFiles();
    // Whether the scenario's cultivar file `name` was reported unreadable at opening.
    bool ReportedUnread(const std::string& name) const;

    // The scenario folder's file as spelled there; empty when it has none.
    std::string ScenarioFile(const std::string& name) const;

    const CMasterp& m_site;
    const std::string m_scenarioDir;
    const std::string m_databaseDir;
    std::vector<CCultivar> m_selected;  // one per tab, in tab order
    std::vector<CCultivar> m_loaded;    // the tabs as opened: OK writes only when they differ
    std::vector<CCultivar> m_available; // the entries of the cultivar box
    std::vector<nivor::UnreadRecords> m_unread; // scenario cultivar files that could not be read
    int m_species = -1;
    int m_lastChosen = -1;
    int m_current = -1;
};

#endif
