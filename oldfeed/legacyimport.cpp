#include "oldfeed/legacyimport.h"

#include "oldfeed/legacyinitfile.h"
#include "oldfeed/legacytext.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include <cstdio>
#include <exception>
#include <new>

namespace oldfeed {
namespace {

ImportResult Failed(std::string message)
{
    return {false, std::move(message)};
}

// The text of a legacy file of the folder, whatever its letter case.
bool ReadLegacyFile(const std::string& folder, const char* name, std::string& path, std::string& bytes)
{
    path = nivor::FindPathNoCase(nivor::JoinPath(folder, name));
    return !path.empty() && nivor::ReadFileBytes(path, bytes).ok;
}

} // namespace

LegacyRecords::LegacyRecords() : masterm(std::make_unique<CMasterm>()) {}
LegacyRecords::~LegacyRecords() = default;

ImportResult ReadLegacyMainText(const std::string& text, const std::string& label, CMasterp& p, CMasterm& m,
                                LegacyMainInfo& info)
{
    try {
        LegacyText t(label, text);
        ReadLegacyMainFile(t, p, m, info);
        return {};
    } catch (const std::bad_alloc&) {
        return Failed(label + ": not enough memory to read the file");
    } catch (const std::exception& e) {
        return Failed(e.what());
    }
}

ImportResult ReadLegacyInitText(const std::string& text, const std::string& label, int nhor, int npest,
                                CMasteri& i)
{
    try {
        LegacyText t(label, text);
        ReadLegacyInitFile(t, nhor, npest, i);
        return {};
    } catch (const std::bad_alloc&) {
        return Failed(label + ": not enough memory to read the file");
    } catch (const std::exception& e) {
        return Failed(e.what());
    }
}

ImportResult ReadLegacyFolder(const std::string& importDir, LegacyRecords& out)
{
    std::string path;
    std::string bytes;
    if (!ReadLegacyFile(importDir, "nivor.dat", path, bytes))
        return Failed("Can't open nivor.dat");
    ImportResult r = ReadLegacyMainText(bytes, path, out.masterp, *out.masterm, out.info);
    if (!r.ok)
        return r;
    if (!ReadLegacyFile(importDir, "qvinit.dat", path, bytes))
        return Failed("Can't open qvinit.dat");
    // The pesticide count as the main file gave it, also when the clean-up
    // removed the pesticides: the initial-state file holds their rows.
    return ReadLegacyInitText(bytes, path, out.masterp.HorizonCount(), out.info.pesticideCountRead,
                              out.masteri);
}

ImportResult ImportLegacyFolder(const std::string& importDir, const std::string& scenarioDir)
{
    std::unique_ptr<LegacyRecords> records;
    try {
        records = std::make_unique<LegacyRecords>();
    } catch (const std::bad_alloc&) {
        return Failed("Not enough memory for the legacy import");
    }
    ImportResult r = ReadLegacyFolder(importDir, *records);
    if (!r.ok)
        return r;

    // Together or not at all: the scenario's images stay a matching set.
    if (const StoreResult w = SaveStores(scenarioDir, records->masterp, *records->masterm, records->masteri); !w.ok)
        return Failed("Error writing to binary file.\n" + w.detail);

    // A grid of the older layout that stayed would be read as one of the new.
    for (const std::string& grid : records->info.gridFilesToRemove)
        if (const nivor::FileResult gone = nivor::RemoveIfPresent(nivor::JoinPath(scenarioDir, grid)); !gone.ok)
            return Failed("The scenario was imported, but a grid of the older layout could not be removed:\n" +
                          gone.error + "\nRemove it before the scenario is opened.");
    return {};
}

} // namespace oldfeed
