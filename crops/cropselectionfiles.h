#ifndef CROPS_CROPSELECTIONFILES_H
#define CROPS_CROPSELECTIONFILES_H

// The crops a scenario simulates and the lists they are chosen from, read
// from the scenario's crop files. Every list entry is a crop entry: the id
// in its first four characters, two blanks, the name ("0001  CORN (MAIZE)").
//
// "QVCropSel.qvq" (scenario folder), the chosen crops in rotation order:
//   2                          <- number of entries
//   0001  CORN (MAIZE)
//   7000  maize PC0001 2500-2600 GDD
//
// The list loaders are forgiving, as the lists only offer what the files
// hold: a line that is not what its place expects is listed as it stands or
// skipped, never refused; the editors of each family check their files.
// Tabs in a line become blanks and a CR before the line end is dropped, so
// that an entry never splits the tab-separated list of selected crops.

#include "shared/fileio.h"
#include "shared/store.h"

#include <map>
#include <string>
#include <vector>

struct CMasterm;

inline constexpr const char* kCropSelectionFile = "QVCropSel.qvq";
inline constexpr int kMaxSelectedCrops = 10;     // the record's crop slots
inline constexpr std::size_t kRecordCropName = 32; // characters of a name the record keeps
inline constexpr const char* kSelectPerennial = "<Select Perennial Crop>";

// A DSSAT species as the crop selection finds its cultivar files: the
// two-letter code that names its files, the species name the list shows,
// and its control file (code + "dssat.qvx").
struct CropSelectionSpecies {
    std::string code;
    std::string name;
    std::string controlFile;
};
// The 29 species in ascending code order ("al" ... "wh"; "g0" with a zero).
const std::vector<CropSelectionSpecies>& CropSelectionSpeciesTable();

// --- Generic crops ("plgen.dat") ---------------------------------------------

// True when the second blank-separated word of an id line names none of the
// base crops CORN, SOYBEAN, WHEAT, COTTON (compared with letter case).
bool HasNonBaseCropName(const std::string& idLine);

// The id lines of a "plgen.dat" text rewritten in capitals with their base
// crop second ("7003 mysweet (CORN test)" -> "7003  CORN (MYSWEET CORN TEST)");
// every other line and every line end stays as it was.
std::string UpgradeGenericCropText(const std::string& text);

struct GenericCropList {
    std::vector<std::string> entries; // custom crops (ids 1000 and up) first, each part in file order
    bool noCustom = true;             // no custom crop: the editor's button says "Add"
    bool needsUpgrade = false;        // an id line names no base crop second
    std::string error;                // the scenario's file could not be made or upgraded: path and reason
};
GenericCropList ReadGenericCropList(const std::string& text);

// The generic list of the scenario's "plgen.dat". A scenario without one
// gets one without crops, made from the database's "PLGEN.DAT" (its comment
// lines, count 0); id lines in the old form are rewritten first (once: the
// rewritten lines read as upgraded).
GenericCropList LoadGenericCrops(const std::string& scenarioFolder, const std::string& databaseFolder);

// --- DSSAT cultivars ("*.cul") -------------------------------------------------

// The cultivar lines of a cultivar file as list entries "species name" +
// " " + the line's first 24 characters: the title line and the "!" lines
// after it are skipped; blank lines and lines that begin with "@", "!" or
// "*" (column headers, comments) are not listed.
std::vector<std::string> ListCultivars(const std::string& cultivarText, const std::string& speciesName);

struct SourceList {
    std::vector<std::string> entries;
    bool addMode = true; // the family has nothing yet: its editor starts in add mode
};
// The cultivars of every "*.cul" of the folder, once for each species code
// its name holds, when that species' control file exists beside it.
SourceList LoadDssatCultivars(const std::string& scenarioFolder);

// --- HERMES crops ("HERMES.dat") -------------------------------------------------

struct HermesCropList : SourceList {
    bool headerOnly = false; // the file held only comment lines: the button keeps its caption
};
HermesCropList ReadHermesCropList(const std::string& text);
HermesCropList LoadHermesCrops(const std::string& scenarioFolder);

// --- Quick crops -------------------------------------------------------------

// The id lines of "qckplnt.dat" or "qcktree.dat".
std::vector<std::string> ReadQuickCropList(const std::string& text);
// The turf "qckturf.dat" names on its last "=*" line; "" when none.
std::string ReadChosenTurf(const std::string& text);

struct PerennialList {
    std::vector<std::string> entries; // quick trees, then the turf
    bool treesAdd = true;
    bool turfAdd = true;
};
SourceList LoadQuickPlants(const std::string& scenarioFolder);
// The trees of "qcktree.dat" and the turf of "qckturf.dat" (or, when that
// names none, of "plname.qvq").
PerennialList LoadPerennials(const std::string& scenarioFolder);

// --- The selected crops --------------------------------------------------------

// Crop id: the integer of the first four characters (0 when none).
int SelectedCropId(const std::string& entry);
// The entries of a "QVCropSel.qvq" text (its first line, the count, skipped).
std::vector<std::string> ReadCropSelection(const std::string& text);
// The entries of the record's crops: "%04d  %s" of id and name.
std::vector<std::string> CropEntriesOfRecord(const CMasterm& m);
// Each entry followed by a tab, as ScenarioState::selectedCrops holds them.
std::string JoinSelectedCrops(const std::vector<std::string>& entries);
// The entries of such a list, empty pieces skipped.
std::vector<std::string> SplitSelectedCrops(const std::string& crops);

// The selected list a page opens with: "QVCropSel.qvq" when the scenario has
// one, else the record's crops (a scenario imported without the file keeps
// its crops when its management is saved).
std::vector<std::string> LoadCropSelection(const std::string& scenarioFolder, const CMasterm& m);

// Entries the "Right" arrow builds: "%d  %s" of firstId + k and the list text.
std::string NumberedEntry(int id, const std::string& text);

enum class PerennialKind { QuickTurf, QuickTree, Other };
PerennialKind PerennialOf(const std::string& entry);

// Why the list cannot be the scenario's selection (more than the record's
// 10 crops); "" when it can.
std::string CropSelectionError(const std::vector<std::string>& entries);
// The record's crop count, ids and names (cut to 32 characters) from the
// entries (at most 10).
void SetRecordCrops(const std::vector<std::string>& entries, CMasterm& m);
// "QVCropSel.qvq" holding the entries, to be saved with the management
// record; nothing when the file holds this list already (its line ends
// aside). A scenario brought in without the file gets one, which the
// calibration and distributed-input pages read.
std::vector<SideFile> CropSelectionToSave(const std::string& scenarioFolder, const std::vector<std::string>& entries);

// The entries with the custom generic crops renumbered by `changes` (old id
// -> new id, 0 for a crop that is gone): each entry keeps naming the crop it
// named. Entries of crops that are gone are left out and listed in `dropped`.
std::vector<std::string> RenumberSelectedCrops(const std::vector<std::string>& entries,
                                               const std::map<int, int>& changes, std::vector<std::string>& dropped);

// The scenario's saved selection ("QVCropSel.qvq" and the crops of
// "qvzzzz.002") after its custom generic crops were renumbered: both are
// rewritten together when an entry changes, so that the saved scenario
// never simulates a crop it did not choose. The records in
// memory are left alone. Names the dropped entries.
nivor::FileResult RenumberScenarioCropSelection(const std::string& scenarioFolder, const std::map<int, int>& changes,
                                                std::vector<std::string>& dropped);

#endif
