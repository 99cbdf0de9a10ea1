#include "runs/plotfromoutput.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

namespace nivor {

bool BuildPlotFromOutput(const std::string& scenarioDir, const std::string& databaseDir,
                         const std::string& name, std::string* error)
{
    const std::string out = FindPathNoCase(JoinPath(scenarioDir, name + ".OUT"));
    std::string body;
    if (out.empty() || !ReadFileBytes(out, body).ok)
        return true;
    std::string header;
    const std::string hdr = FindPathNoCase(JoinPath(JoinPath(databaseDir, "Headers"), name + ".hdr"));
    if (!hdr.empty())
        if (const FileResult read = ReadFileBytes(hdr, header); !read.ok) {
            // A plot without its header would pass for a whole one.
            if (error)
                *error = "The plot file's header could not be read: " + read.error;
            return false;
        }
    // The plot is built in the run's folder, whose publish puts it on the
    // disk with the run's other files; a crash before that discards it.
    const FileResult w = WriteFileAtomic(ResolvePathNoCase(JoinPath(scenarioDir, name + ".plt")), header + body,
                                         FileSync::NoSync);
    if (!w.ok) {
        // Keeps the output so that nothing of the run is lost.
        if (error)
            *error = w.error;
        return false;
    }
    // An output that stayed would be made into the plot again after a later
    // run that did not write it.
    if (const FileResult gone = DeleteOneFile(out); !gone.ok) {
        if (error)
            *error = "The plot file was written, but the engine's output could not be removed: " + gone.error;
        return false;
    }
    return true;
}

} // namespace nivor
