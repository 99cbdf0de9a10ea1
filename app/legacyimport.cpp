#include "app/legacyimport.h"

#include "app/nivor98app.h"
#include "oldfeed/oldfeed.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/soilproperties.h"
#include "shared/store.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kMainFilesMissing = "NIVOR.DAT, QVINIT.DAT or CNTRL.DAT not found in import directory";

// The companion groups copied into the scenario folder, in order, with the
// message each gives when the import folder has none.
struct CompanionGroup {
    const char* pattern;
    const char* missing;
};
const CompanionGroup kCompanions[] = {
    {"*.DAT", "NIVOR2 *.DAT files were not present in the import directory!"},
    {"*.QVQ", "NIVOR2 *.QVQ crop selection files were not present in the import directory!"},
    {"*.CUL", "DSSAT Model files were not present in the import directory!"},
    {"*.QVX", "DSSAT *.QVX were not found but expected in the import directory!\nRevisit Edit DSSAT Parameters for "
              "this scenario to set Simulation Controls for the cultivar imported."},
};

std::vector<std::string> FilesMatching(const std::string& dir, const std::string& pattern)
{
    return nivor::FindFilesToList(dir, pattern, nivor::FindKind::Files);
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

// Copies one group; a file already there in another letter case is replaced.
// Stops at the first file that cannot be copied.
nivor::FileResult CopyGroup(const std::string& from, const std::string& to, const std::vector<std::string>& names,
                            bool controlFiles)
{
    std::string notUpdated;
    for (const std::string& name : names) {
        const std::string target = nivor::ResolvePathNoCase(nivor::JoinPath(to, name));
        if (nivor::FileResult r = nivor::CopyOneFile(nivor::JoinPath(from, name), target, true); !r.ok)
            return r;
        if (!controlFiles)
            continue;
        // A control file that does not read is copied as it is: the engine reports it.
        if (const nivor::FileResult u = theApp.UpdateDatabaseLocations(target.c_str(), to); !u.ok)
            notUpdated += (notUpdated.empty() ? "" : "\n") + u.error;
    }
    if (!notUpdated.empty())
        CNIVOR98App::TellDatabaseLocationsNotUpdated(notUpdated);
    return {true, {}};
}

// Brooks-Corey values for horizons given by the minimum input, and the
// initial state's missing half (water content or potential).
void CompleteSoilValues(CMasterp& p, CMasteri& i)
{
    const int nhor = std::clamp(p.nhor, 0, 10);
    for (int h = 0; h < nhor; ++h) {
        float* hp = p.soilhp[h];
        if (p.soilpp[h][0] != 0)
            EstimateSoilHydraulics(hp, p.soilpp[h]);
        if (i.hydraulicStateMode == 0)
            i.initialWaterContent[h] = WaterContentAtHead(i.initialSoilWaterPotential[h], hp[0], hp[1], hp[4], hp[5], hp[12]);
        else
            i.initialSoilWaterPotential[h] = HeadAtWaterContent(i.initialWaterContent[h], i.initialSoilWaterPotential[h],
                                                                hp[0], hp[1], hp[4], hp[5], hp[8], hp[12]);
    }
}

} // namespace

nivor::FileResult PromoteNewCultivarFiles(const std::string& dir)
{
    for (const std::string& name : FilesMatching(dir, "*.culnew")) {
        const std::string from = nivor::JoinPath(dir, name);
        const std::string to = nivor::JoinPath(dir, name.substr(0, name.size() - 3));
        // The new values stay in their own file until the copy holds them.
        if (nivor::FileResult r = nivor::CopyOneFile(from, to, true); !r.ok)
            return r;
        if (nivor::FileResult r = nivor::DeleteOneFile(from); !r.ok)
            return r;
    }
    return {true, {}};
}

void ResolvePesticideIds(CMasterp& p, const std::string& databaseDir)
{
    std::vector<std::string> lines;
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(databaseDir, "pest.dat"));
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return;
    std::vector<std::string> names;
    for (std::size_t k = 2; k < lines.size(); ++k) {
        std::string name = lines[k].substr(0, 32);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    const int npest = std::clamp(p.npest, 0, 3);
    for (int k = 0; k < npest; ++k) {
        std::string name(p.pestName[k], strnlen(p.pestName[k], sizeof p.pestName[k]));
        name.erase(name.find_last_not_of(' ') + 1);
        for (std::size_t e = 0; e < names.size(); ++e) {
            if (names[e].compare(0, name.size(), name) == 0) {
                p.pestDbIndex[k] = static_cast<int32_t>(e + 1);
                break;
            }
        }
    }
}

namespace {

// The three images the library rewrites, as they were before it ran: an
// import that fails after it puts them back, so that the folder holds what
// the window's records hold (a later save would write those over part of
// the import).
class ImagesBefore {
public:
    explicit ImagesBefore(const std::string& folder)
    {
        for (int k = 0; k < 3; ++k) {
            Image image{StorePath(folder, k), false, {}};
            image.existed = nivor::ReadFileBytes(image.path, image.bytes).ok;
            m_images.push_back(std::move(image));
        }
    }
    // The import's message, with a word on what became of the images.
    std::string PutBack(const std::string& message) const
    {
        std::vector<nivor::FileToWrite> files;
        nivor::FileResult first{true, {}};
        for (const Image& image : m_images) {
            if (!image.existed) {
                if (const nivor::FileResult r = nivor::RemoveIfPresent(image.path); !r.ok && first.ok)
                    first = r;
            } else if (!nivor::FileHolds(image.path, image.bytes)) {
                files.push_back({image.path, image.bytes});
            }
        }
        if (const nivor::FileResult w = files.empty() ? nivor::FileResult{true, {}} : nivor::WriteFilesAtomic(files);
            !w.ok && first.ok)
            first = w;
        if (!first.ok)
            return message + "\nThe scenario's store files could not be put back as they were:\n" + first.error +
                   "\nDo not save the scenario; import again or close it with Exit -> No.";
        return message + "\nThe scenario's store files are as they were before the import.";
    }

private:
    struct Image {
        std::string path;
        bool existed;
        std::string bytes;
    };
    std::vector<Image> m_images;
};

} // namespace

std::string ImportFromLegacyFiles(const std::string& importFolder, const std::string& scenarioDir,
                                  ScenarioRecords& records)
{
    // The import folder as an absolute path (a typed relative one is below
    // the scenario, where the dialog starts); a folder that is not there
    // holds no legacy files.
    const std::string importPath = nivor::PathInFolder(scenarioDir, importFolder);
    const bool importExists = !importPath.empty() && nivor::IsDirectory(importPath);
    const std::string importDir = fs::path(importPath).lexically_normal().string();

    if (scenarioDir == importFolder)
        if (const nivor::FileResult r = PromoteNewCultivarFiles(scenarioDir); !r.ok)
            return "The new cultivar files could not replace the old ones:\n" + r.error;

    if (!importExists || FilesMatching(importDir, "NIVOR.DAT").empty() ||
        FilesMatching(importDir, "QVINIT.DAT").empty() || FilesMatching(importDir, "CNTRL.DAT").empty())
        return kMainFilesMissing;

    // Every companion group is checked before the library writes anything,
    // so a folder that cannot be imported leaves the scenario as it was.
    const bool copyCompanions = !SameFolder(importDir, scenarioDir);
    std::vector<std::vector<std::string>> groups;
    if (copyCompanions) {
        for (const CompanionGroup& g : kCompanions) {
            groups.push_back(FilesMatching(importDir, g.pattern));
            if (groups.back().empty())
                return g.missing;
        }
    }

    const ImagesBefore before(scenarioDir);
    {
        // The library writes its store images into the current folder.
        const nivor::ScopedCurrentDir inScenario(scenarioDir);
        if (!inScenario.result().ok)
            return inScenario.result().error;
        char message[2048] = {};
        if (!read_in_NIVOR_checked(importDir.c_str(), message, static_cast<int>(sizeof message)))
            return before.PutBack(message[0] ? std::string(message)
                                             : std::string("The legacy files could not be imported"));
    }

    // The images are in place by now: a companion that cannot be copied is
    // told once the records are loaded and saved, and the import counts as failed.
    nivor::FileResult companions{true, {}};
    if (copyCompanions) {
        for (std::size_t g = 0; g < groups.size() && companions.ok; ++g)
            companions = CopyGroup(importDir, scenarioDir, groups[g], g == groups.size() - 1);
    }

    // The new images go into records of our own; the scenario's records
    // change only once everything has been read and saved.
    auto p = std::make_unique<CMasterp>();
    auto i = std::make_unique<CMasteri>();
    auto m = std::make_unique<CMasterm>();
    for (const StoreResult& r : {LoadStore(*p, scenarioDir), LoadStore(*i, scenarioDir), LoadStore(*m, scenarioDir)})
        if (!r.ok)
            return before.PutBack(r.message);

    CompleteSoilValues(*p, *i);
    if (records.masters.legacyExpressFraction > 0 && p->xpresf == 0 && p->yesmac == 1)
        p->xpresf = records.masters.legacyExpressFraction;
    ResolvePesticideIds(*p, theApp.Dirs().database);

    if (const StoreResult r = SaveStores(scenarioDir, *p, *i); !r.ok)
        return before.PutBack(r.message);
    records.masterp = *p;
    records.masteri = *i;
    records.masterm = *m;
    if (!companions.ok)
        return "The store files were imported, but a file that goes with them could not be copied:\n" +
               companions.error + "\nFree space on the disk and import again.";
    return {};
}
