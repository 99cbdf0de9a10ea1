#ifndef ESTIMATION_RANGETABLES_H
#define ESTIMATION_RANGETABLES_H

// The range tables of the soil, water-capacity, water-movement, pesticide and
// nutrient pages: which ranges of the settings record each page edits, the
// scenario values they are tested against, their controls and their default
// ranges. The scenario record must outlive the table.

#include "estimation/rangetable.h"

struct CMasterp;

RangeTable SoilPropertiesTable(const CMasterp& m);
RangeTable WaterCapacityTable(const CMasterp& m);
RangeTable WaterMovementTable(const CMasterp& m);
RangeTable PesticideTable(const CMasterp& m);
RangeTable NutrientTable(const CMasterp& m);

// The macropore count per cm2 the water-movement page shows for horizon 1.
double MacroporeCount(const CMasterp& m);

// Fit flag indexes of the tables.
enum SoilFit { kFitBulkDensity, kFitBubblingPressure, kFitPoreSizeIndex, kFitKsat };
enum WaterCapFit { kFitWC3Bar, kFitWC15Bar };
// Water movement: the six rows 0-5, then lateral Ksat.
enum { kFitLateralKsat = 6 };

#endif
