#include "standins/pest/pestmodel.h"

#include "shared/cmdline.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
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
    // The command is read as the interpreter reads a "/C" text, which drops
    // an outer pair of quotes: a command written for it comes with that pair
    // (""prog" "arg""); one that begins with a quoted program gets it here.
    std::string text = cf.modelCommand;
    const std::size_t first = text.find_first_not_of(" \t");
    if (first != std::string::npos && text[first] == '"' && text.compare(first, 2, "\"\"") != 0)
        text = "\"" + text.substr(first) + "\"";
    const CmdParseResult parsed = ParseCmdText(text);
    if (!parsed.ok)
        return r.error = "model command: " + parsed.error, r;
    ProcessSpec spec = CmdToProcessSpec(parsed.command, setup.exeDir, setup.workDir);
    // A shell on Linux hands the words over as written: a backslash stays.
    spec.args.assign(parsed.command.argv.begin() + 1, parsed.command.argv.end());
    // The outputs of the last run go first, as the real suite deletes them:
    // a model that fails to write them then fails the run instead of being
    // read from stale files.
    for (const FilePair& i : cf.instructions)
        if (const std::string out = PathInDir(setup.workDir, i.second); PathExists(out) && !IsDirectory(out))
            DeleteOneFile(out);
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
