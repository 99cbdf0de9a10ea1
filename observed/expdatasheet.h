#ifndef OBSERVED_EXPDATASHEET_H
#define OBSERVED_EXPDATASHEET_H

// "Experimental Data": the modal sheet of the scenario's observed field
// data, 26 pages (the horizon depths page first, then the 25 measurement
// pages). The file is read once by the strict reader (expdatafile.h) and
// every page loads from it when the sheet opens; a file it refuses is
// named with its line, and the sheet goes on with what was read
// (shared/unreadrecords.h). OK with nothing changed writes nothing, not
// even "qvzzzz.003". Otherwise OK refuses a row without a whole date,
// naming page and row; warns once per page with rows out of order, asks
// whether to go on when any page has errors; asks before replacing a file
// it could not read; and rebuilds "expdata.dat" (WriteExpData), which also
// registers the engine outputs in the scenario's output record and saves
// "qvzzzz.003"; the record takes them only once both files are written. A
// write that fails is reported and the sheet stays open. Cancel writes
// nothing.

#include "observed/expdatafile.h"
#include "observed/expdataordercheck.h"
#include "observed/expdatapages.h"
#include "observed/horizonoutpage.h"
#include "platform/propertysheet.h"
#include "shared/scenariorecords.h"

#include <string>
#include <vector>

namespace observed {

class ExpDataSheet : public CPropertySheet {
    Q_OBJECT
public:
    // folder: the scenario folder holding "expdata.dat"; records: its
    // records (the horizons are read, the output record takes a save).
    ExpDataSheet(const std::string& folder, ScenarioRecords& records, const std::string& caption,
                 QWidget* parent = nullptr, int firstPage = 0);

    void OnOK() override;
    // Rebuilds the file from the pages; false (message shown) when it could not be put in place.
    bool WriteExpData();

    // The page holding a section, nullptr for none.
    CExpDataPage* PageOfSection(int part, int flagIndex);
    const std::vector<ExpData_CommonValues*>& PageValues() const { return m_pageValues; }
    const std::string& Folder() const { return m_folder; }

protected:
    bool OnInitDialog() override;

private:
    void AddPages();
    ExpDataWriteInput WriteInput();
    // The file OK would write now: compared with the one the sheet opened
    // with to tell whether anything was changed.
    std::string ComposedText();
    // "Yield, row 3: ..." for the first row without a whole date, "" when none.
    std::string RowWithoutFullDate() const;

    std::string m_folder;
    ScenarioRecords* m_records;
    ExpDataToEdit m_read;
    std::string m_opened; // ComposedText() once every page has loaded
    std::vector<ExpData_CommonValues*> m_pageValues;
    std::vector<CExpDataPage*> m_measurementPages;
    CExpDataOrderCheck m_orderCheck;

public:
    // The pages, in the order they are built.
    CExpData_Yield m_yield;
    CExpData_WatTable m_watTable;
    CExpData_SoilResidue m_soilResidue;
    CExpData_TileFlow m_tileFlow;
    CExpData_SoilWatCon m_soilWatCon;
    CExpData_SoilTemp m_soilTemp;
    CExpData_SoilPest m_soilPest;
    CExpData_SoilOM m_soilOM;
    CExpData_SoilPressure m_soilPressure;
    CExpData_Runoff m_runoff;
    CExpData_PltHeight m_pltHeight;
    CExpData_PlantNUp m_plantNUp;
    CExpData_BGNDNUp m_bgndNUp;
    CExpData_NO3 m_no3;
    CExpData_NH4 m_nh4;
    CExpData_LAI m_lai;
    CExpData_GrainNUp m_grainNUp;
    CExpData_ET m_et;
    CExpData_Biomass m_biomass;
    CExpData_SoilN2O m_soilN2O;
    CExpData_SoilNxO m_soilNxO;
    CExpData_SoilCH4 m_soilCH4;
    CExpData_Phenology m_phenology;
    CExpData_HorizonOut m_horizonOut;
    CExpData_BelowGndBiom m_belowGndBiom;
    CExpData_SoilON m_soilON;
};

} // namespace observed

#endif
