/*
 * Moves a grid between memory and disk: the core turns itself into text and back, the shared file
 * helpers do the reading and writing, and an error from either reaches the caller.
 */
#include "platform/gridfile.h"

#include "platform/gridcore/gridcore.h"
#include "shared/fileio.h"

bool SaveGridFile(const GridCore& grid, const std::string& path, bool dataOnly, std::string& error)
{
    const nivor::FileResult r = nivor::WriteFileAtomic(path, grid.gridFileText(dataOnly));
    error = r.error;
    return r.ok;
}

bool LoadGridFile(GridCore& grid, const std::string& path, std::string& error)
{
    std::string bytes;
    const nivor::FileResult r = nivor::ReadFileBytes(path, bytes);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    const GridResult g = grid.loadGridFileText(bytes, path);
    error = g.error;
    return g.ok;
}
