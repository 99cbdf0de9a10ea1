/*
 * Returns a launcher that starts no process: the PARREP step leaves the set number in set.txt, the
 * later pest step in the same work folder reads it back into the layer plot and the .ana file, and
 * both report success.
 */
#include "fakecaseruns.h"

#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"

using namespace nivor;

ToolLauncher FakeCaseRunSuite(const std::string& scenarioName, std::function<void(const ProcessSpec&)> onStart)
{
    return [scenarioName, onStart](const ProcessSpec& s, const ToolStart&) {
        if (onStart)
            onStart(s);
        const std::string tool = PathName(s.program);
        if (tool == "PARREP") {
            const std::string par = s.args.at(0);
            // Keeps what follows "case" in the argument: "case12.par" would leave "12.par", which
            // the pest step cuts at the dot to get 12.
            WriteFileAtomic(JoinPath(s.workDir, "set.txt"), par.substr(par.find("case") + 4));
            WriteFileAtomic(PestFile(s.workDir, "case.pst"), "pcf\n");
        } else if (tool == "pest") {
            std::string set;
            ReadFileBytes(JoinPath(s.workDir, "set.txt"), set);
            const std::string v = set.substr(0, set.find('.'));
            // The layer plot as the engine writes it: the database's own header.
            std::string header;
            ReadFileBytes(NIVOR_SOURCE_DIR "/data/Headers/profile.hdr", header);
            WriteFileAtomic(JoinPath(s.workDir, "LAYER.PLT"), header + "1 5 " + v + " 12 3\n1 15 " + v + " 11 2\n");
            WriteFileAtomic(JoinPath(s.workDir, scenarioName + ".ana"),
                            "case analysis\nsecond\n\n    (  1)  (  2)\n=======\nTIME\tA\n1990.001 " + v + "\n");
            WriteFileAtomic(PestFile(s.workDir, "case.rec"), "PEST RUN RECORD: CASE case\n");
        }
        // Reached for other programs too, which write nothing here yet count as a normal exit with
        // code 0.
        RunResult r;
        r.started = true;
        r.status.exited = true;
        r.status.code = 0;
        return r;
    };
}
