/*
 * Ties each measurement page class to its table: a constructor looks its own class name up through
 * SpecOf and hands the table to CExpDataPage, which builds the page from it. The name in the
 * string must match a className in the list of MeasurementPageSpecs letter for letter. The lookup
 * builds that list if nothing has asked for it before.
 */
#include "observed/expdatapages.h"

#include <cstdlib>

namespace observed {

namespace {

const ExpDataPageSpec& SpecOf(const char* className)
{
    // Every class below has its row in the table; a missing one is a build-time slip.
    const ExpDataPageSpec* spec = FindPageSpec(className);
    // The base constructor needs a reference, so without a table there is nothing to build a page
    // from. A misspelt name therefore ends the program as soon as that page is constructed.
    if (!spec)
        std::abort();
    // The table lives in a static list, so the page may hold on to this reference for the rest of
    // the run.
    return *spec;
}

} // namespace

CExpData_SoilWatCon::CExpData_SoilWatCon() : CExpDataPage(SpecOf("CExpData_SoilWatCon")) {}
CExpData_SoilResidue::CExpData_SoilResidue() : CExpDataPage(SpecOf("CExpData_SoilResidue")) {}
CExpData_NO3::CExpData_NO3() : CExpDataPage(SpecOf("CExpData_NO3")) {}
CExpData_NH4::CExpData_NH4() : CExpDataPage(SpecOf("CExpData_NH4")) {}
CExpData_SoilPest::CExpData_SoilPest() : CExpDataPage(SpecOf("CExpData_SoilPest")) {}
CExpData_SoilTemp::CExpData_SoilTemp() : CExpDataPage(SpecOf("CExpData_SoilTemp")) {}
CExpData_SoilOM::CExpData_SoilOM() : CExpDataPage(SpecOf("CExpData_SoilOM")) {}
CExpData_SoilPressure::CExpData_SoilPressure() : CExpDataPage(SpecOf("CExpData_SoilPressure")) {}
CExpData_Yield::CExpData_Yield() : CExpDataPage(SpecOf("CExpData_Yield")) {}
CExpData_Biomass::CExpData_Biomass() : CExpDataPage(SpecOf("CExpData_Biomass")) {}
CExpData_BelowGndBiom::CExpData_BelowGndBiom() : CExpDataPage(SpecOf("CExpData_BelowGndBiom")) {}
CExpData_PlantNUp::CExpData_PlantNUp() : CExpDataPage(SpecOf("CExpData_PlantNUp")) {}
CExpData_BGNDNUp::CExpData_BGNDNUp() : CExpDataPage(SpecOf("CExpData_BGNDNUp")) {}
CExpData_GrainNUp::CExpData_GrainNUp() : CExpDataPage(SpecOf("CExpData_GrainNUp")) {}
CExpData_TileFlow::CExpData_TileFlow() : CExpDataPage(SpecOf("CExpData_TileFlow")) {}
CExpData_WatTable::CExpData_WatTable() : CExpDataPage(SpecOf("CExpData_WatTable")) {}
CExpData_Runoff::CExpData_Runoff() : CExpDataPage(SpecOf("CExpData_Runoff")) {}
CExpData_PltHeight::CExpData_PltHeight() : CExpDataPage(SpecOf("CExpData_PltHeight")) {}
CExpData_ET::CExpData_ET() : CExpDataPage(SpecOf("CExpData_ET")) {}
CExpData_LAI::CExpData_LAI() : CExpDataPage(SpecOf("CExpData_LAI")) {}
CExpData_SoilN2O::CExpData_SoilN2O() : CExpDataPage(SpecOf("CExpData_SoilN2O")) {}
CExpData_SoilNxO::CExpData_SoilNxO() : CExpDataPage(SpecOf("CExpData_SoilNxO")) {}
CExpData_SoilCH4::CExpData_SoilCH4() : CExpDataPage(SpecOf("CExpData_SoilCH4")) {}
CExpData_Phenology::CExpData_Phenology() : CExpDataPage(SpecOf("CExpData_Phenology")) {}
CExpData_SoilON::CExpData_SoilON() : CExpDataPage(SpecOf("CExpData_SoilON")) {}

} // namespace observed
