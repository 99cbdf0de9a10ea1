#include "standins/pest/pestmodel.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/words.h"
#include "standins/pest/pestfiles.h"

#include <map>

#include <limits.h>
#include <unistd.h>

namespace nivor::pest {

std::string OwnDirectory()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    return PathFolder(std::string(buf, static_cast<std::size_t>(n)));
}

std::string PathInDir(const std::string& dir, const std::string& name)
{
    // As the real programs on Linux: the name exactly as given, its case
    // kept and a backslash an ordinary character of it.
    return !name.empty() && name[0] == '/' ? name : JoinPath(dir, name);
}

std::vector<double> FullParameterValues(const ControlFile& cf, const std::vector<double>& adjustable)
{
    std::vector<double> all(cf.parameters.size());
    std::size_t a = 0;
    for (std::size_t k = 0; k < cf.parameters.size(); ++k) {
        const Parameter& p = cf.parameters[k];
        all[k] = p.Adjustable() && a < adjustable.size() ? adjustable[a++] : p.value;
    }
    for (std::size_t k = 0; k < cf.parameters.size(); ++k) {
        const Parameter& p = cf.parameters[k];
        if (p.transform != "tied")
            continue;
        const int lead = cf.FindParameter(p.tiedTo);
        const double leadInit = cf.parameters[lead].value;
        all[k] = leadInit != 0 ? all[lead] * (p.value / leadInit) : p.value;
    }
    return all;
}

RunOutcome RunModel(const ModelSetup& setup, const std::vector<double>& allValues)
{
    RunOutcome r;
    r.node = "local";
    const ControlFile& cf = setup.control;
    std::map<std::string, double> byName;
    for (std::size_t k = 0; k < cf.parameters.size() && k < allValues.size(); ++k)
        byName[ToLowerAscii(cf.parameters[k].name)] = allValues[k];
    for (const FilePair& t : cf.templates) {
        std::string tpl, filled;
        FileResult f = ReadFileBytes(PathInDir(setup.workDir, t.first), tpl);
        if (!f.ok)
            return r.error = f.error, r;
        const FileOutcome o = FillTemplate(tpl, t.first, byName, filled);
        if (!o.ok)
            return r.error = o.error, r;
        f = WriteFileAtomic(PathInDir(setup.workDir, t.second), filled);
        if (!f.ok)
            return r.error = f.error, r;
    }
    // The suite on Linux splits its model command on blanks and starts the
    // first word, relative to the run folder, with the others as arguments:
    // no shell, so a quote is a character of its word, and an absolute
    // program path is not taken.
    const std::vector<std::string> words = ::SplitWords(cf.modelCommand, " \t\r");
    if (words.empty())
        return r.error = "the control file names no model command", r;
    if (words[0][0] == '/')
        return r.error = "model command \"" + cf.modelCommand + "\": the program must be named relative to the run folder", r;
    ProcessSpec spec;
    spec.program = JoinPath(setup.workDir, words[0]);
    spec.args.assign(words.begin() + 1, words.end());
    spec.workDir = setup.workDir;
    // The outputs of the last run go first, as the real suite deletes them:
    // a model that fails to write them then fails the run instead of being
    // read from stale files.
    for (const FilePair& i : cf.instructions)
        if (const std::string out = PathInDir(setup.workDir, i.second); PathExists(out) && !IsDirectory(out))
            if (const FileResult gone = DeleteOneFile(out); !gone.ok)
                return r.error = "the model output of the last run could not be removed: " + gone.error, r;
    if (spec.out == StreamTarget::Inherit)
        spec.out = StreamTarget::Null;  // the model's chatter would bury the record
    const RunResult run = RunAndWait(spec);
    if (!run.ok() || run.status.code != 0)
        return r.error = run.message.empty() ? DescribeExit(spec.program, run.status) : run.message, r;
    std::map<std::string, double> values;
    for (const FilePair& i : cf.instructions) {
        std::string ins, out;
        FileResult f = ReadFileBytes(PathInDir(setup.workDir, i.first), ins);
        if (!f.ok)
            return r.error = f.error, r;
        f = ReadFileBytes(PathInDir(setup.workDir, i.second), out);
        if (!f.ok)
            return r.error = f.error, r;
        const FileOutcome o = ReadByInstructions(ins, i.first, out, i.second, values);
        if (!o.ok)
            return r.error = o.error, r;
    }
    for (const Observation& o : cf.observations) {
        const auto it = values.find(ToLowerAscii(o.name));
        if (it == values.end())
            return r.error = "observation \"" + o.name + "\" is read by no instruction", r;
        r.simulated.push_back(it->second);
    }
    r.ok = true;
    return r;
}

} // namespace nivor::pest
