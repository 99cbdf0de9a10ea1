#include "shared/store.h"

#include "shared/cmasteri.h"
#include "shared/cmastermanorig.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/distinputsettings.h"
#include "shared/entrykind.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Images hold the records' bytes as they lie in memory, little-endian.
static_assert(std::endian::native == std::endian::little, "store images are little-endian");

namespace {

// The two raw readers differ only in their read-error text.
constexpr const char* kReadBlockError = "Error Reading from binary file";
constexpr const char* kReadFileError = "Error reading from binary file.";
constexpr const char* kWriteFileError = "Error writing to binary file";
constexpr const char* kWriteBlockError = "Error writing to binary file.";

StoreResult Failure(const std::string& message, const std::string& detail)
{
    StoreResult r;
    r.ok = false;
    r.message = message;
    r.detail = detail;
    return r;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Reads at most len bytes of path into bytes. A file that does not exist
// reads as 0 bytes; one that exists but will not open is an error. With
// `whole`, the file's full length is told in `length` (a byte beyond len is
// asked for), so that a reader can refuse an image longer than its record.
StoreResult ReadImage(const std::string& path, std::size_t len, std::string& bytes, const char* readError,
                      bool* found = nullptr, std::size_t* length = nullptr)
{
    bytes.clear();
    if (found)
        *found = false;
    // Opened without waiting, and never read when a FIFO or a device: a
    // FIFO under an image's name would hold the open for good. (A folder
    // fails at the read, as it always has.)
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || !Exists(path))
            return {};
        return Failure("Unable to open read binary file " + path, std::strerror(errno));
    }
    struct stat kind {};
    if (::fstat(fd, &kind) != 0 || (!S_ISREG(kind.st_mode) && !S_ISDIR(kind.st_mode))) {
        ::close(fd);
        return Failure("Unable to open read binary file " + path, path + ": " + nivor::NotAFileText(kind.st_mode, "it was not read"));
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int error = errno;
        ::close(fd);
        return Failure("Unable to open read binary file " + path, std::strerror(error));
    }
    if (found)
        *found = true;
    const std::size_t ask = length ? len + 1 : len;
    bytes.resize(ask);
    const std::size_t n = ask ? std::fread(bytes.data(), 1, ask, f) : 0;
    const bool bad = std::ferror(f) != 0;
    const int err = errno;
    struct stat st {};
    if (length)
        *length = n > len && ::fstat(fileno(f), &st) == 0 ? static_cast<std::size_t>(st.st_size) : n;
    std::fclose(f);
    if (bad)
        return Failure(std::string(readError) + " " + path + "\n" + std::strerror(err),
                       path + ": " + std::strerror(err));
    bytes.resize(std::min(n, len));
    StoreResult r;
    r.count = bytes.size();
    return r;
}

StoreResult ReadRaw(const std::string& path, void* dest, std::size_t len, const char* readError)
{
    std::string bytes;
    StoreResult r = ReadImage(path, len, bytes, readError);
    if (r.ok && !bytes.empty())
        std::memcpy(dest, bytes.data(), bytes.size());
    return r;
}

// The message of a failed write: the headline with the file, then the
// reason. error is the file helper's "path: reason".
StoreResult WriteFailure(const std::string& path, const std::string& error, const char* writeError)
{
    // No temporary could be made: the file cannot be opened for writing.
    const bool noTemporary = error.find("cannot create") != std::string::npos;
    const std::string prefix = path + ": ";
    const std::string reason = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
    const std::string headline =
        noTemporary ? "Unable to open write binary file " + path : std::string(writeError) + " " + path;
    return Failure(headline + "\n" + reason, error);
}

StoreResult WriteRaw(const std::string& path, const void* src, std::size_t len, const char* writeError)
{
    const nivor::FileResult w =
        nivor::WriteFileAtomic(path, std::string(static_cast<const char*>(src), len));
    return w.ok ? StoreResult{} : WriteFailure(path, w.error, writeError);
}

// The lengths each image has had, oldest first, the record's own last: an
// older layout is upgraded, any other length is a file cut short (a full
// disk, a crash, a copy that stopped) or one that is not an image.
constexpr std::size_t kSizes000[] = {2724, 2748, 2796, 3848, 3852, 3916, 3924, 3932, 3936, 3944,
                                     4016, 4020, 4044, 4056, 4060, 4064, 4104, 4108, 4112, 4160};
constexpr std::size_t kSizes001[] = {1624, 1744, 1784};
constexpr std::size_t kSizes002[] = {kMasterManOrigImageSize, 232452, 232496, 237704, 237716, 237724, 239324,
                                     239524, 249404, 251004, 254208, 351012, 351020, 353020};
constexpr std::size_t kSizes003[] = {256, 260};
constexpr std::size_t kSizes004[] = {1584, 1632};
constexpr std::size_t kSizes005[] = {6768};
constexpr std::size_t kSizes006[] = {6072};

template <std::size_t N>
constexpr bool Contains(const std::size_t (&sizes)[N], std::size_t n)
{
    for (std::size_t s : sizes)
        if (s == n)
            return true;
    return false;
}

bool IsKnownImageSize(int index, std::size_t n)
{
    switch (index) {
    case 0: return Contains(kSizes000, n);
    case 1: return Contains(kSizes001, n);
    case 2: return Contains(kSizes002, n);
    case 3: return Contains(kSizes003, n);
    case 4: return Contains(kSizes004, n);
    case 5: return Contains(kSizes005, n);
    case 6: return Contains(kSizes006, n);
    default: return false;
    }
}

// The refusal of an image whose length no layout of its record has had.
StoreResult WrongLength(const std::string& path, std::size_t length, std::size_t recordSize)
{
    const std::string reason =
        length < recordSize
            ? "cut short (" + std::to_string(length) + " of " + std::to_string(recordSize) + " bytes)"
            : "too long (" + std::to_string(length) + " bytes, more than the " + std::to_string(recordSize) +
                  " of its record)";
    return Failure(std::string(kReadBlockError) + " " + path + "\n" + reason, path + ": " + reason);
}

// Reads image `index` whole into bytes, refusing any length that no layout
// of the record has had. A missing image reads as 0 bytes (count 0).
StoreResult ReadSizedImage(int index, std::size_t recordSize, const std::string& folder, std::string& bytes,
                           bool* found = nullptr)
{
    const std::string path = StorePath(folder, index);
    bool there = false;
    std::size_t length = 0;
    StoreResult r = ReadImage(path, recordSize, bytes, kReadBlockError, &there, &length);
    if (found)
        *found = there;
    if (!r.ok || !there || IsKnownImageSize(index, length))
        return r;
    bytes.clear();
    return WrongLength(path, length, recordSize);
}

// Clears the record, then reads its image over it. A refused image leaves
// the record as it was.
template <typename Record>
StoreResult ReadRecord(Record& rec, int index, const std::string& folder, std::string* image = nullptr)
{
    std::string bytes;
    StoreResult r = ReadSizedImage(index, sizeof rec, folder, bytes);
    if (!r.ok)
        return r;
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
    if (!bytes.empty())
        std::memcpy(static_cast<void*>(&rec), bytes.data(), bytes.size());
    if (image)
        *image = std::move(bytes);
    return r;
}

// Reads the image, then brings an older (shorter) layout up to date from the
// number of bytes read.
template <typename Record>
StoreResult ReadAndUpgrade(Record& rec, int index, const std::string& folder, void (*upgrade)(Record&, std::size_t))
{
    StoreResult r = ReadRecord(rec, index, folder);
    if (r.ok)
        upgrade(rec, r.count);
    return r;
}

// The settings records have a single layout: a missing image or one that
// cannot be opened gives the defaults.
template <typename Record>
StoreResult ReadSettings(Record& rec, int index, const std::string& folder)
{
    std::string bytes;
    bool found = false;
    StoreResult r = ReadSizedImage(index, sizeof rec, folder, bytes, &found);
    if (!r.ok && r.message.rfind("Unable to open", 0) == 0)
        r = {};
    else if (!r.ok)
        return r;
    rec = Record{};
    if (!bytes.empty())
        std::memcpy(static_cast<void*>(&rec), bytes.data(), bytes.size());
    return r;
}


} // namespace

std::string StorePath(const std::string& folder, int index)
{
    // In the current directory the bare name is the path, as messages show it.
    const bool here = folder.empty() || folder == ".";
    const std::string path = here ? kStoreFileNames[index] : nivor::JoinPath(folder, kStoreFileNames[index]);
    return nivor::ResolvePathNoCase(path);
}

StoreResult CheckStoreImageLength(const std::string& folder, int index)
{
    static constexpr std::size_t kRecordSizes[7] = {sizeof(CMasterp),  sizeof(CMasteri),      sizeof(CMasterm),
                                                    sizeof(CMastero),  sizeof(CMasters),      sizeof(CPestSettings),
                                                    sizeof(CDistInputSettings)};
    const std::string path = StorePath(folder, index);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const auto length = static_cast<std::size_t>(st.st_size);
    return IsKnownImageSize(index, length) ? StoreResult{} : WrongLength(path, length, kRecordSizes[index]);
}

bool IsAcceptedMasterpImageSize(std::size_t count)
{
    static constexpr std::size_t kAccepted[] = {3916, 3924, 3932, 3936, 3944, 4016, 4020,
                                                4044, 4056, 4064, 4104, 4108, 4112, 4160};
    for (std::size_t s : kAccepted)
        if (s == count)
            return true;
    return false;
}

StoreResult ReadBinaryBlock(const std::string& path, void* dest, std::size_t len)
{
    return ReadRaw(path, dest, len, kReadBlockError);
}

StoreResult ReadBinaryFile(const std::string& path, void* dest, std::size_t len)
{
    return ReadRaw(path, dest, len, kReadFileError);
}

StoreResult WriteBinaryFile(const std::string& path, const void* src, std::size_t len)
{
    return WriteRaw(path, src, len, kWriteFileError);
}

StoreResult WriteBinaryBlock(const std::string& path, const void* src, std::size_t len)
{
    return WriteRaw(path, src, len, kWriteBlockError);
}

// --- Upgrades ----------------------------------------------------------------

void UpgradeMasterp(CMasterp& p, std::size_t n)
{
    // The three oldest layouts are exact sizes; from there on the steps form a
    // cascade: every step whose threshold n does not exceed runs.
    if (n == 2724) {
        p.rich_eps = 1e-6f;
        p.maxcycle_rich = 2;
        p.maxiter_rich = 2000;
        p.effwr = 0.5f;
        p.effwc = 0.5f;
        p.idrain = (p.itbl == 1 && p.drrad > 0) ? 1 : 0;
    }
    if (n == 2724 || n == 2748) {
        for (int k = 0; k < 3; ++k) {
            p.xkow[k] = p.xkoc[k];
            p.halfssa[k] = -1.0f;
            p.halfssv[k] = -1.0f;
            p.pbind[k] = 0;
        }
    }
    if (n == 2724 || n == 2748 || n == 2796)
        p.hydgrad = 0;
    if (n <= 3848)
        p.xpresf = 0;
    if (n <= 3852) {
        p.ressai = 0;
        p.resstht = 0;
        p.resstmass = 0;
        p.ipenflux = 0;
    }
    if (n <= 3916) {
        p.hmin = -15000;
        p.soilResistance = 37;
    }
    if (n <= 3924) {
        p.methane = 1e-15f;
        p.nitfrn2o = 0.0016f;
    }
    if (n <= 3932)
        p.waterStressMethod = 0;
    if (n <= 3936) {
        p.fieldCapacityHead = -333.0f;
        p.wiltingHead = -15000;
    }
    if (n <= 3944) {
        // One daughter code per formation site replaced the single code.
        for (int k = 0; k < 3; ++k) {
            p.dyield2[k] = p.dyield[k];
            p.dyield3[k] = p.dyield[k];
            p.dyield4[k] = p.dyield[k];
            const int32_t code = p.ipcode[k];
            if (code <= 3) {
                p.ipcode2[k] = -1;
                p.ipcode3[k] = -1;
                p.ipcode4[k] = -1;
            } else if (code <= 6) {
                p.ipcode2[k] = code;
            } else if (code <= 10) {
                p.ipcode3[k] = code;
            } else {
                p.ipcode4[k] = code;
            }
        }
    }
    if (n <= 4016) {
        p.co2 = 330;
        if (p.waterStressMethod > 3)
            p.waterStressMethod = 0;
    }
    if (n <= 4020) {
        p.plasticCover = 0;
        for (float& v : p.plasticProps)
            v = 1.0f;
    }
    if (n <= 4044) {
        p.petMethod = 0;
        p.kcInitial = 0.4f;
        p.kcMax = 1.0f;
    }
    if (n <= 4060) {
        p.plasticProp6 = 0;
        p.plasticProp7 = 1.0f;
    }
    if (n <= 4112) {
        for (int k = 0; k < 4; ++k)
            p.phosParams[k] = 1.0f;
        p.phosParams[4] = 25.0f;
        p.phosParams[5] = 25.0f;
        const float cp[5] = {500, 400, 500, 500, 500};
        std::memcpy(p.cp, cp, sizeof cp);
        p.residueCpRatio = 500;
    }
}

void UpgradeMasteri(CMasteri& rec, std::size_t n)
{
    if (n > 1744)
        return;
    for (auto& row : rec.initialPhosphorusPools) {
        if (n <= 1624)
            row[0] = row[1] = row[2] = 0;
        row[3] = 4.0f; // ratio of stable to active inorganic P
    }
}

void UpgradeMasterm(CMasterm& m, std::size_t n)
{
    if (n <= 232452)
        m.depletedepth = 0;
    if (n <= 232496) {
        m.irrMaxFlag = 0;
        m.irrMaxCount = 0;
        std::memset(m.irrMaxTable, 0, sizeof m.irrMaxTable);
    }
    if (n <= 237704) {
        m.irrSettings[0] = 0;
        m.irrSettings[1] = 100.0f;
        m.irrSettings[2] = 15.0f;
    }
    if (n <= 237716) {
        m.irrSettings[3] = 0;
        m.irrMovingSumYears = 0;
    }
    if (n <= 237724) {
        std::memset(m.plantingSoilWater, 0, sizeof m.plantingSoilWater);
        std::memset(m.plantingWindow, 0, sizeof m.plantingWindow);
    }
    if (n <= 239324) {
        const float canopy[5] = {1.0f, 7.0f, -100.0f, 5.0f, 100000.0f};
        for (int r = 0; r < 5; ++r)
            for (int slot = 0; slot < 10; ++slot)
                m.cropCanopyParams[r][slot] = canopy[r];
    }
    if (n <= 239524) {
        for (int k = 0; k < 200; ++k) {
            m.Fertp[k] = 0;
            m.Mantpper[k] = 30.0f;
            m.Manweipper[k] = 3.0f;
            m.Manweopper[k] = 5.0f;
            m.Manwcper[k] = 40.0f;
        }
    }
    if (n <= 249404)
        std::memset(m.Mandecomp, 0, sizeof m.Mandecomp);
    if (n <= 251004) {
        for (float& v : m.PManureMixCoeff)
            v = 0.2f;
        for (int slot = 0; slot < 10; ++slot) {
            m.cropPhosphorusParams[0][slot] = 0.024f;
            m.cropPhosphorusParams[1][slot] = 0.0008f;
            m.cropPhosphorusParams[2][slot] = 0.016f;
            m.cropPhosphorusParams[4][slot] = 10.0f;
            m.cropPhosphorusParams[6][slot] = 0;
        }
    }
    if (n <= 351012)
        m.irrTriggerOption = 0;
}

void UpgradeMastero(CMastero& o, std::size_t n)
{
    if (n <= 256)
        o.phosphorusSim = 0;
}

void UpgradeMasters(CMasters& s, std::size_t n)
{
    if (n == 1584) {
        // Before the eighth weather-modifier row existed, the express fraction
        // sat where that row now begins.
        s.legacyExpressFraction = s.metmod[7][0];
        for (float& v : s.metmod[7])
            v = 100.0f;
    }
    // The two temperature rows add degrees, so their neutral value is 0, not
    // the 100 of the percentage rows that older images hold there.
    for (int r = 0; r < 2; ++r)
        for (float& v : s.metmod[r])
            if (v == 100.0f)
                v = 0;
    for (float& v : s.metmod[7])
        if (v == 0)
            v = 100.0f;
}

// --- Loading and saving --------------------------------------------------------

StoreResult LoadStore(CMasterp& rec, const std::string& folder)
{
    return ReadAndUpgrade(rec, 0, folder, UpgradeMasterp);
}

StoreResult LoadStore(CMasteri& rec, const std::string& folder)
{
    return ReadAndUpgrade(rec, 1, folder, UpgradeMasteri);
}

StoreResult ReadStoreOnly(CMasterm& rec, const std::string& folder)
{
    std::string image;
    StoreResult r = ReadRecord(rec, 2, folder, &image);
    if (!r.ok)
        return r;
    if (r.count == kMasterManOrigImageSize)
        ConvertMasterManOrigImage(image, rec);
    UpgradeMasterm(rec, r.count);
    return r;
}

StoreResult LoadStore(CMasterm& rec, const std::string& folder)
{
    const StoreResult r = ReadStoreOnly(rec, folder);
    if (r.ok && r.count > 0 && r.count <= 351012) {
        // The depletion-trigger grid of older layouts does not match the new
        // trigger option; a missing file is no error. Only an image of an
        // older layout gets here (other lengths are refused above), not a
        // missing one. It stays with the read: the management sheet edits
        // the grid before its save, so a removal there would lose the edit.
        // One that stayed would be read as a grid of the new option.
        if (const nivor::FileResult gone =
                nivor::RemoveIfPresent(nivor::JoinPath(folder.empty() ? "." : folder, "ITDepletion.ss2"));
            !gone.ok)
            return Failure("The depletion-trigger grid of an older layout could not be removed:\n" + gone.error,
                           gone.error);
    }
    return r;
}

StoreResult LoadStore(CMastero& rec, const std::string& folder)
{
    return ReadAndUpgrade(rec, 3, folder, UpgradeMastero);
}

StoreResult LoadStore(CMasters& rec, const std::string& folder)
{
    return ReadAndUpgrade(rec, 4, folder, UpgradeMasters);
}

StoreResult LoadStore(CPestSettings& rec, const std::string& folder)
{
    return ReadSettings(rec, 5, folder);
}

StoreResult LoadStore(CDistInputSettings& rec, const std::string& folder)
{
    return ReadSettings(rec, 6, folder);
}

namespace {
template <typename Record>
StoreImage Image(const Record& rec, int index)
{
    return {index, &rec, sizeof rec};
}
} // namespace

StoreImage ImageOf(const CMasterp& rec) { return Image(rec, 0); }
StoreImage ImageOf(const CMasteri& rec) { return Image(rec, 1); }
StoreImage ImageOf(const CMasterm& rec) { return Image(rec, 2); }
StoreImage ImageOf(const CMastero& rec) { return Image(rec, 3); }
StoreImage ImageOf(const CMasters& rec) { return Image(rec, 4); }
StoreImage ImageOf(const CPestSettings& rec) { return Image(rec, 5); }
StoreImage ImageOf(const CDistInputSettings& rec) { return Image(rec, 6); }

StoreResult SaveStoreImages(const std::string& folder, const std::vector<StoreImage>& images,
                            const std::vector<SideFile>& sideFiles)
{
    std::vector<nivor::FileToWrite> files;
    files.reserve(images.size() + sideFiles.size());
    for (const StoreImage& image : images) {
        const std::string path = StorePath(folder, image.index);
        const std::string_view bytes(static_cast<const char*>(image.bytes), image.size);
        // An image the file holds already is left alone, its time too: an
        // OK with nothing changed must not make the results look older.
        if (nivor::FileHolds(path, bytes))
            continue;
        files.push_back({path, bytes});
    }
    for (const SideFile& f : sideFiles)
        if (!nivor::FileHolds(f.path, f.bytes))
            files.push_back({f.path, f.bytes});
    if (files.empty())
        return {};
    std::size_t replaced = 0;
    std::size_t failed = 0;
    const nivor::FileResult w = nivor::WriteFilesAtomic(files, &replaced, &failed);
    if (w.ok)
        return {};
    StoreResult r = WriteFailure(files[failed].path, w.error, kWriteFileError);
    if (replaced == 0)
        r.message += "\nNone of the scenario's store files was changed.";
    return r;
}

