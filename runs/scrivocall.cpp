/*
 * Loads a shared library from the executable directory, keeps its entry point in statics for later
 * calls, and calls it with two folder paths. One mutex covers both the loading and the call.
 */
#include "runs/scrivocall.h"

#include "shared/paths.h"

#include <mutex>

#include <dlfcn.h>

namespace nivor {

bool CallScrivo(const std::string& executableDir, const std::string& scenarioDir,
                const std::string& startupDir, std::string* error)
{
    using ScrivoFn = int (*)(const char*, const char*);
    static std::mutex mutex;
    static std::string loadedFrom;
    static ScrivoFn fn = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string path = JoinPath(executableDir, "libscrivo.so");
    // Once cached, the same path skips dlopen; another path loads anew.
    if (!fn || loadedFrom != path) {
        // The library stays loaded for the life of the process.
        void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            if (error)
                *error = dlerror();
            return false;
        }
        fn = reinterpret_cast<ScrivoFn>(dlsym(lib, "scrivo"));
        // fn stays null after a failed lookup, so the next call tries again.
        if (!fn) {
            if (error)
                *error = path + ": no function scrivo";
            return false;
        }
        loadedFrom = path;
    }
    fn(scenarioDir.c_str(), startupDir.c_str());
    return true;
}

} // namespace nivor
