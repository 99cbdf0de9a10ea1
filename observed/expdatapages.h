/*
 * Gives every measurement page a type of its own that can be made without arguments. The classes
 * add no state and override nothing, so two pages differ by their tables alone while loading,
 * checking and writing stay in the base. A further page needs a class here, a constructor that
 * names it, and a row of the same name in the table list.
 */
#ifndef OBSERVED_EXPDATAPAGES_H
#define OBSERVED_EXPDATAPAGES_H

// The 25 measurement pages of the observed-data sheet, each a CExpDataPage
// of its own class built from its table (expdatapagespec.h). A page that
// needs more than its table says overrides the base here.

#include "observed/expdatapage.h"

namespace observed {

class CExpData_SoilWatCon : public CExpDataPage {
public:
    CExpData_SoilWatCon();
};

// Five sections share this page's grid: a row holds one date and depth, with one value column for
// each pool.
class CExpData_SoilResidue : public CExpDataPage {
public:
    CExpData_SoilResidue();
};

class CExpData_NO3 : public CExpDataPage {
public:
    CExpData_NO3();
};

class CExpData_NH4 : public CExpDataPage {
public:
    CExpData_NH4();
};

// Nine sections share the grid: three pesticides, each absorbed, in solution and in total.
class CExpData_SoilPest : public CExpDataPage {
public:
    CExpData_SoilPest();
};

class CExpData_SoilTemp : public CExpDataPage {
public:
    CExpData_SoilTemp();
};

class CExpData_SoilOM : public CExpDataPage {
public:
    CExpData_SoilOM();
};

class CExpData_SoilPressure : public CExpDataPage {
public:
    CExpData_SoilPressure();
};

class CExpData_Yield : public CExpDataPage {
public:
    CExpData_Yield();
};

class CExpData_Biomass : public CExpDataPage {
public:
    CExpData_Biomass();
};

class CExpData_BelowGndBiom : public CExpDataPage {
public:
    CExpData_BelowGndBiom();
};

class CExpData_PlantNUp : public CExpDataPage {
public:
    CExpData_PlantNUp();
};

class CExpData_BGNDNUp : public CExpDataPage {
public:
    CExpData_BGNDNUp();
};

class CExpData_GrainNUp : public CExpDataPage {
public:
    CExpData_GrainNUp();
};

class CExpData_TileFlow : public CExpDataPage {
public:
    CExpData_TileFlow();
};

class CExpData_WatTable : public CExpDataPage {
public:
    CExpData_WatTable();
};

class CExpData_Runoff : public CExpDataPage {
public:
    CExpData_Runoff();
};

class CExpData_PltHeight : public CExpDataPage {
public:
    CExpData_PltHeight();
};

// Its rows carry two dates, start and end, ahead of the value.
class CExpData_ET : public CExpDataPage {
public:
    CExpData_ET();
};

class CExpData_LAI : public CExpDataPage {
public:
    CExpData_LAI();
};

class CExpData_SoilN2O : public CExpDataPage {
public:
    CExpData_SoilN2O();
};

class CExpData_SoilNxO : public CExpDataPage {
public:
    CExpData_SoilNxO();
};

class CExpData_SoilCH4 : public CExpDataPage {
public:
    CExpData_SoilCH4();
};

class CExpData_Phenology : public CExpDataPage {
public:
    CExpData_Phenology();
};

class CExpData_SoilON : public CExpDataPage {
public:
    CExpData_SoilON();
};

} // namespace observed

#endif
