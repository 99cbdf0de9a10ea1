/*
 * Builds a small project with two scenarios, A and B, from the fuzzed parts and runs the joined
 * write step on it. The outcome picks the checks: after a refusal the earlier folder must still be
 * there, after a success the joined files are read back and a run's folder is made from them. The
 * project name reader runs before this and the two converters after it, whatever the write step
 * did.
 */
#include "estimation/fuzz/projectpestfuzzharness.h"

#include "estimation/projectpestrunfolder.h"
#include "estimation/projectpestwrite.h"
#include "shared/runfolder.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/paths.h"
#include "shared/scenarionames.h"
#include "shared/workbenchdirs.h"
#include "shared/words.h"

#include <vector>

namespace nivor::fuzz {

std::string CheckProjectPestInput(const uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = SplitInput(data, size, 5);
    const std::string& root = FreshFolder();

    const ProjectScenarioNames names = ParseProjectScenarioNames(SplitLines(parts[0]));
    for (const std::string& n : names.names)
        if (!IsUsableScenarioName(n) || n.find('/') != std::string::npos || n == "..")
            return "a scenario name kept that cannot stand as a folder: " + n;

    const std::string project = JoinPath(root, "proj");
    const std::string folder = ProjectPestFolder(project);
    // A gets the second part as its control file and B the third; the instruction and par2par
    // files are the same for both.
    for (int k = 1; k <= 2; ++k) {
        const std::string dir = JoinPath(project, k == 1 ? "A" : "B");
        MakeDirectory(JoinPath(dir, "pest"));
        WriteFileAtomic(JoinPath(dir, "ipnames.dat"), dir + "/NIVOR.DAT\n");
        WriteFileAtomic(JoinPath(dir, "pest/main.pst"), parts[static_cast<std::size_t>(k)]);
        WriteFileAtomic(JoinPath(dir, "pest/main.ins"), parts[3]);
        WriteFileAtomic(JoinPath(dir, "pest/par2par.in"), parts[4]);
        WriteFileAtomic(JoinPath(dir, "pest/qvdat.tpl"), "ptf @\n");
    }
    MakeDirectory(folder);
    // A marker from an earlier calibration: if it is gone after a refusal, the write step cleared
    // the folder too soon.
    WriteFileAtomic(JoinPath(folder, "earlier.txt"), "kept\n");

    CProjectPestWriter writer(project, "/opt/nivor2/bin");
    const std::string error = writer.OnWrite({"A", "B"}, true);
    if (!error.empty()) {
        if (!PathExists(JoinPath(folder, "earlier.txt")))
            return "a refused write step changed the earlier folder: " + error;
    } else {
        std::vector<std::string> joined;
        // The size test guards the indexes 3 and 4 used below.
        if (!ReadTextLines(JoinPath(folder, "pest/main.pst"), joined).ok || joined.size() < 5)
            return "a write step without its joined control file";
        const std::vector<std::string> counts = SplitWords(joined[3]);
        // NOBS has to be the sum over both scenarios: 7 and 5 observations must give "12".
        const int observations = writer.records[0]->ObservationCount() + writer.records[1]->ObservationCount();
        if (counts.size() != 5 || counts[1] != std::to_string(observations))
            return "NOBS of the joined file is not the sum of the observations";
        const std::vector<std::string> files = SplitWords(joined[4]);
        // The second word is NINSFLE, which is 2 because each scenario has its own instruction
        // file; the one looked for is that of scenario 2.
        if (files.size() < 2 || files[1] != "2" || !PathExists(JoinPath(folder, "pest/S2main.ins")))
            return "the instruction files and NINSFLE do not agree";
        if (JoinedScenarioNames(folder) != std::vector<std::string>{"A", "B"})
            return "the joined file does not name its scenarios";
        SetNoptmax(folder, "0");
        // A run's folder over a copy whose run-file list is the first part:
        // refused, or made with the list's first line naming the run's copy;
        // never left behind.
        WriteFileAtomic(JoinPath(folder, "A/ipnames.dat"), parts[0]);
        {
            // The inner block ends the life of run before the search for folders left behind;
            // without it the folder could still be there.
            RunFolder run;
            if (MakeProjectPestRunFolder(run, folder, writer.RunCopies()).ok) {
                std::string text;
                ReadFileBytes(JoinPath(run.Path(), "A/ipnames.dat"), text);
                // Ends in a slash, so only a path inside the run's own copy of A matches, not a
                // neighbour whose name starts the same.
                const std::string copy = run.Path() + "/A/";
                if (text.compare(0, copy.size(), copy) != 0)
                    return "a run's copy of a run-file list does not name the run's copy";
            }
        }
        if (!RunFoldersLeftBeside(folder).empty())
            return "a run's folder was left beside the project calibration folder";
    }

    std::string out, message;
    // The result is ignored: this call only has to get through any input.
    ConvertPar2ParInput(SplitLines(parts[4]), "par2par.in", {"A", "B"}, true, out, message);
    // A refusal is fine as long as its message begins with the file's name and a colon.
    if (!ConvertInstructionFile(SplitLines(parts[3]), "main.ins", 3, out, message) &&
        message.rfind("main.ins:", 0) != 0)
        return "an instruction file refused without its line: " + message;
    return {};
}

} // namespace nivor::fuzz
