#ifndef MANAGEMENT_TILLTOOLS_H
#define MANAGEMENT_TILLTOOLS_H

// The tillage implements of the database's "TillTools.qvq" and what an
// implement sets in a tillage row: its working depth, its intensity (from
// two built-in tables, one for soybean residue and one for corn and other
// residues, indexed by the implement's 0-based place in the file) and
// whether the operation is primary or secondary tillage.
//
// "TillTools.qvq": the number of implements on the first line, then one
// line per implement: its average effective depth in whole cm (0 to 300),
// then its name, the rest of the line:
//   30
//   20 Moldboard plow
//    8 Row cultivator
// The name is taken as it stands after the number, leading blank included.

#include <string>
#include <vector>

constexpr int kTillToolsEntries = 30; // the intensity tables' size
constexpr int kMaxTillToolDepth = 300;
constexpr std::size_t kMaxTillToolName = 80;

struct TillTools {
    std::vector<std::string> names;
    std::vector<int> depths; // cm, one per name
};

struct TillToolsRead {
    bool ok = true;
    bool missing = false; // the file does not exist
    std::string error;    // "TillTools.qvq:line: what" when !ok
};

// Reads the text of the file. The implements before a refused line are
// kept. More than kTillToolsEntries implements: the first ones are listed.
// A count above the implements present: those present are listed.
TillToolsRead ParseTillTools(const std::string& text, const std::string& name, TillTools& out);

// Reads the file; a file that does not exist gives no implements, missing
// set and ok (not an error: the list is then empty).
TillToolsRead ReadTillTools(const std::string& path, TillTools& out);

// The implements' names, each followed by a tab (a combo list).
std::string TillToolList(const TillTools& tools);

// Residue kinds of the intensity tables.
enum class ResidueKind { CornAndOther = 1, Soybean = 2 };

// A crop entry's residue kind: "SOYBEAN" in the text (exact capitals) is
// soybean, anything else (a "CORN" crop included) corn and other.
ResidueKind ResidueKindOf(const std::string& cropText);

// The intensity of the implement at a 0-based index (0 beyond the tables).
float ImplementIntensity(int index, ResidueKind kind);

// The operation for a working depth: 8 cm or less is secondary tillage.
extern const char* const kTillageOperationList;
constexpr int kPrimaryTillage = 0;   // combo index of "1-Primary Tillage"
constexpr int kSecondaryTillage = 1; // combo index of "2-Secondary Tillage"
int TillageOperationForDepth(double depthCm);

#endif
