#ifndef SHARED_STORE_H
#define SHARED_STORE_H

// Store images: each of a scenario's seven records lives in the scenario
// folder as one file holding the record's raw bytes and nothing else; the
// layout version of an image is told by its length alone.
//
//   "qvzzzz.000"  CMasterp            4160 bytes  (older: 2724, 2748, 2796, up to 4112)
//   "qvzzzz.001"  CMasteri            1784 bytes  (older: up to 1624, up to 1744)
//   "qvzzzz.002"  CMasterm          353020 bytes  (older: 111664 = CMasterManOrig, up to 351012)
//   "qvzzzz.003"  CMastero             260 bytes  (older: up to 256)
//   "qvzzzz.004"  CMasters            1632 bytes  (older: 1584)
//   "qvzzzz.005"  CPestSettings       6768 bytes  (no upgrade; missing = defaults)
//   "qvzzzz.006"  CDistInputSettings  6072 bytes  (no upgrade; missing = defaults)
//
// A load accepts only the lengths listed above (the record's own and those of
// its older layouts): any other length is a file cut short or grown, refused
// with its path and "cut short (N of M bytes)" or "too long (...)", and the
// record is left as it was. An accepted image clears the record (zero, or the
// defaults for the two settings records), is copied in, then the fields an
// older layout lacks are set. A missing image reads as 0 bytes: callers rely on that
// (a folder holding only legacy input files is opened, and Run Scenario sends
// a missing "qvzzzz.000" through the legacy import). Saves go through
// SaveStores, all or nothing: the images a sheet saves together are written
// to temporaries first and renamed in only when every one is written, so a
// full disk or a read-only folder leaves all of them as they were, never a
// new ".000" beside an old ".002".
//
// Nothing here shows a message: a failure comes back as a StoreResult with
// the user's text, naming the file and the reason. A sheet shows it and
// stays open for another try, a window that could not load its records is
// not opened, a batch skips the scenario; the workbench goes on.

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

struct CMasterp;
struct CMasteri;
struct CMasterm;
struct CMastero;
struct CMasters;
struct CPestSettings;
struct CDistInputSettings;

struct StoreResult {
    bool ok = true;
    // when !ok: the text the user sees, naming the file and the reason, e.g.
    // "Error writing to binary file /p/s/qvzzzz.002\nwrite failed (No space left on device)"
    std::string message;
    std::string detail;     // when !ok: "path: reason" alone
    std::size_t count = 0;  // reads: bytes read (0 for a missing file)
};

// Image file names, as the workbench writes them.
inline constexpr const char* kStoreFileNames[7] = {
    "qvzzzz.000", "qvzzzz.001", "qvzzzz.002", "qvzzzz.003", "qvzzzz.004", "qvzzzz.005", "qvzzzz.006"};

// folder + "/" + the image name of index 0..6, in the spelling an existing
// file already has ("QVZZZZ.000" from a Windows copy is found too).
std::string StorePath(const std::string& folder, int index);

// True for the 14 sizes of "qvzzzz.000" that a run accepts as current
// (3916 ... 4112 and 4160); any other count, 0 included, asks for the legacy import.
bool IsAcceptedMasterpImageSize(std::size_t count);

// Whether image `index` (0..6) of folder, when it is there, has a length
// that one of its record's layouts has had: otherwise the failure a load of
// it gives ("... cut short (N of M bytes)" or "... too long (...)"). A
// missing image passes. Reads nothing and changes nothing.
StoreResult CheckStoreImageLength(const std::string& folder, int index);

// --- Raw block helpers -----------------------------------------------------
// Read at most len bytes of path into dest; count = bytes read. Bytes of dest
// beyond count are left as they were. A missing file reads as 0 bytes.
// Failures: "Unable to open read binary file " + path (exists but cannot be
// opened), "Error Reading from binary file " / "Error reading from binary file. "
// (ReadBinaryFile) + path for a read error, the reason on a second line.
StoreResult ReadBinaryBlock(const std::string& path, void* dest, std::size_t len);
StoreResult ReadBinaryFile(const std::string& path, void* dest, std::size_t len);

// Write exactly len bytes to path (replaced through a temporary file).
// Failures: "Unable to open write binary file " + path (no temporary could
// be made there); a failed write is "Error writing to binary file " + path
// (WriteBinaryFile) or "Error writing to binary file. " + path
// (WriteBinaryBlock, the plot-data files); the reason follows on a second line.
StoreResult WriteBinaryFile(const std::string& path, const void* src, std::size_t len);
StoreResult WriteBinaryBlock(const std::string& path, const void* src, std::size_t len);

// --- Upgrades of older images ------------------------------------------------
// n is the number of bytes the image held; the record holds them (and zero or
// the earlier contents beyond them). Each sets the fields the older layout lacks.
void UpgradeMasterp(CMasterp& p, std::size_t n);
void UpgradeMasteri(CMasteri& i, std::size_t n);
// The steps after the conversion of the oldest layout; the conversion itself
// (n == 111664) and the removal of "ITDepletion.ss2" belong to the loader.
void UpgradeMasterm(CMasterm& m, std::size_t n);
void UpgradeMastero(CMastero& o, std::size_t n);
void UpgradeMasters(CMasters& s, std::size_t n);

// --- Loading and saving any record of a scenario folder ----------------------
StoreResult LoadStore(CMasterp& rec, const std::string& folder);
StoreResult LoadStore(CMasteri& rec, const std::string& folder);
// Converts a 111664-byte image; an image of an older layout (351012 bytes or
// less) also removes the folder's "ITDepletion.ss2" (its layout predates the
// trigger option). A missing or refused image removes nothing.
StoreResult LoadStore(CMasterm& rec, const std::string& folder);
// LoadStore's reading, conversion and upgrade alone, leaving the folder's
// files as they are: for a command that only looks at the scenario.
StoreResult ReadStoreOnly(CMasterm& rec, const std::string& folder);
StoreResult LoadStore(CMastero& rec, const std::string& folder);
StoreResult LoadStore(CMasters& rec, const std::string& folder);
// A missing or unopenable image leaves the defaults.
StoreResult LoadStore(CPestSettings& rec, const std::string& folder);
StoreResult LoadStore(CDistInputSettings& rec, const std::string& folder);

// Loads the records from folder in the order given, stopping at the first
// that fails (its result is returned; the records loaded before it keep
// their new contents, the failed one and those after it are unchanged).
//   if (!LoadStores(folder, records.masterp, records.masteri).ok) ...
template <class... Records>
StoreResult LoadStores(const std::string& folder, Records&... records)
{
    StoreResult r;
    ((r.ok ? void(r = LoadStore(records, folder)) : void()), ...);
    return r;
}

// One record's image, for SaveStores.
struct StoreImage {
    int index = 0;              // 0..6: "qvzzzz.000" ... "qvzzzz.006"
    const void* bytes = nullptr;
    std::size_t size = 0;
};
StoreImage ImageOf(const CMasterp& rec);
StoreImage ImageOf(const CMasteri& rec);
StoreImage ImageOf(const CMasterm& rec);
StoreImage ImageOf(const CMastero& rec);
StoreImage ImageOf(const CMasters& rec);
StoreImage ImageOf(const CPestSettings& rec);
StoreImage ImageOf(const CDistInputSettings& rec);

// Saves the images into folder together, all or nothing (see the top).
// An image its file holds byte for byte already is not written (the file
// keeps its time). On failure no image has changed, and the message says so on its last
// line: "None of the scenario's store files was changed."
//   SaveStores(folder, records.masterp, records.masteri, records.masterm)
// `sideFiles`: files of the scenario that belong with these images (a
// sheet's list kept beside its record), written in the same group.
struct SideFile {
    std::string path;
    std::string bytes;
};
StoreResult SaveStoreImages(const std::string& folder, const std::vector<StoreImage>& images,
                            const std::vector<SideFile>& sideFiles = {});
template <class... Records>
StoreResult SaveStores(const std::string& folder, const Records&... records)
{
    return SaveStoreImages(folder, {ImageOf(records)...});
}

// A sheet's copy of one record, saved only when it differs from the record
// the sheet was given: a sheet that was only looked at writes nothing, even
// where the scenario holds edits its file does not have yet.
template <class Record>
StoreResult SaveStoreIfEdited(const std::string& folder, const Record& copy, const Record& given)
{
    if (std::memcmp(&copy, &given, sizeof copy) == 0)
        return {};
    return SaveStores(folder, copy);
}

// One record: SaveStores(folder, rec).
template <class Record>
StoreResult SaveStore(const Record& rec, const std::string& folder)
{
    return SaveStores(folder, rec);
}

#endif
