#ifndef ESTIMATION_CULTIVARCOEFFICIENTS_H
#define ESTIMATION_CULTIVARCOEFFICIENTS_H

// The genotype coefficients of the six crop model types as the calibration names them: their
// order on a cultivar line, their settings fields, their template codes, and their lines and
// groups in the control file. Data, shared by every writer of calibration or sampling files.

#include "shared/pestsettings.h"

#include <string>
#include <vector>

struct CultivarCoefficient {
    const char* code; // after the slot number: "p1", "pv", "CS"
    double (CPestSettings::*initial)[5];
    double (CPestSettings::*lower)[5];
    double (CPestSettings::*upper)[5];
    uint8_t (CPestSettings::*fit)[5];
};

// One control-file parameter line of a coefficient: slot, codeLiteral, PARTRANS, " factor ",
// the three values, separator, slot, groupLiteral.
struct CultivarParameterLine {
    int coefficient; // index into the type's coefficients (file order)
    const char* codeLiteral;
    const char* separator;
    const char* groupLiteral;
};

// Coefficients in cultivar-line order (type 6 holds G4 third, a fixed field); empty outside 1-6.
const std::vector<CultivarCoefficient>& CultivarCoefficientsOfType(int type);
// The control-file lines of a type, in their order.
const std::vector<CultivarParameterLine>& CultivarParameterLinesOfType(int type);
// The parameter-group lines of a type, each written after "pl" and the slot number.
const std::vector<std::string>& CultivarGroupLinesOfType(int type);
// Number of adjustable coefficients of a type: 6, 7, 15, 7, 7, 5; 0 outside 1-6.
int CultivarParameterCount(int type);
// Number of values on a cultivar line: 6, 7, 15, 7, 7, 6; 0 outside 1-6.
int CultivarFieldCount(int type);
// Crop model type from a cultivar file name ("mzcer040.cul" gives 1); 0 when no code occurs.
int CropModelTypeOfFile(const std::string& fileName);

#endif
