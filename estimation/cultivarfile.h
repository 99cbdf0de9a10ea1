#ifndef ESTIMATION_CULTIVARFILE_H
#define ESTIMATION_CULTIVARFILE_H

// The genotype coefficients of one cultivar, read from a cultivar file
// ("*.cul") as the Cultivar page takes them: header and comment lines ("!" or
// "*" first) are passed over, then the one line whose first word is the
// cultivar's key gives the coefficients of the crop model type after its first
// 30 characters. The key is matched as the line's first word only: the ecotype
// column holds codes that are also cultivar codes.

#include "estimation/cultivarslots.h"

#include <string>
#include <vector>

enum class CultivarReadStatus {
    Ok,           // values taken from the cultivar's line
    NoDataLines,  // the file ends, or has an empty line, before its first data line
    BadType,      // the cultivar's line is there but the file name gives no crop model type
    NoKey,        // the crop line names no cultivar: no line is read
    NoLine,       // no line begins with the key
    SeveralLines, // line and otherLine both begin with the key: which one is meant is not known
};

struct CultivarReadResult {
    CultivarReadStatus status = CultivarReadStatus::Ok;
    int line = 0;      // 1-based line: the cultivar's, or of the problem
    int otherLine = 0; // SeveralLines: the second line of the key
    // Per coefficient: the value read, and whether a line gave it.
    double values[kCultivarCoefficients]{};
    bool read[kCultivarCoefficients]{};
};

CultivarReadResult ReadCultivarCoefficients(const std::vector<std::string>& lines, const std::string& key, int type);

// What the Cultivar page tells the user of a read of cultivar file fileName
// for crop line cropLine that gave no coefficients; "" for a read that did.
std::string CultivarReadProblem(const CultivarReadResult& r, const std::string& fileName,
                                const std::string& cropLine);

// The words of a crop-selection line: the third is the cultivar key; the tab
// label is the second and the fourth ("" for a missing one).
std::string CultivarKey(const std::string& cropLine);
std::string CropTabLabel(const std::string& cropLine);

// The crop lines of a crop-selection file ("QVCropSel.qvq": a count, then that
// many lines), each followed by a tab; "" when the count is not a number.
std::string CropListFromSelection(const std::vector<std::string>& lines);
// The same from the scenario folder's file; "" when it cannot be read.
std::string ReadCropSelectionList(const std::string& scenarioDir);

// The cultivar file of a crop line: the file of the first crop name the line
// holds ("" for none).
std::string CultivarFileForCrop(const std::string& cropLine);

#endif
