#include "standins/scrivo/scrivo.h"

#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "standins/scrivo/cntrlfile.h"

#include <cstdio>
#include <string>

extern "C" int scrivo(const char* scenarioDir, const char* /*startupDir*/)
{
    if (!scenarioDir)
        return 1;
    const std::string dir = nivor::NativePath(scenarioDir);
    CMastero o{};
    // The caller saves "qvzzzz.003" right before; a missing image is an error
    // here rather than a control file of zeros.
    if (!nivor::PathExists(StorePath(dir, 3))) {
        std::fprintf(stderr, "scrivo: %s: not found\n", StorePath(dir, 3).c_str());
        return 1;
    }
    const StoreResult r = LoadStore(o, dir);
    if (!r.ok) {
        std::fprintf(stderr, "scrivo: %s\n", r.message.c_str());
        return 1;
    }
    const nivor::FileResult w = nivor::WriteFileAtomic(
        nivor::ResolvePathNoCase(nivor::JoinPath(dir, "newcntrl.dat")),
        nivor::standin::FormatControlFile(o));
    if (!w.ok) {
        std::fprintf(stderr, "scrivo: %s\n", w.error.c_str());
        return 1;
    }
    return 0;
}
