#include "shared/programs.h"

#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/standinmark.h"


namespace nivor {
namespace {

struct ProgramName {
    const char* original;  // as the workbench names it, below the executable directory
    const char* installed; // the program we install there
};

// Matched without regard to case, as Windows found them.
const ProgramName kPrograms[] = {
    {"DIRIRirudazu.exe", "DIRIRirudazu"},
    {"poolinit.exe", "poolinit"},
    {"zephraqv.exe", "zephraqv"},
    {"ANALYSIS.exe", "ANALYSIS"},
    {"NIVOR2_PEST_RUN.BAT", "NIVOR2_PEST_RUN"},
    {"NIVOR2_PROJPEST_RUN.BAT", "NIVOR2_PROJPEST_RUN"},
    {"pest/pest", "pest/pest"},
    {"pest/beopest32", "pest/beopest32"},
    {"pest/pestchek", "pest/pestchek"},
    {"pest/TEMPCHEK", "pest/TEMPCHEK"},
    {"pest/PARREP", "pest/PARREP"},
    {"pest/par2par", "pest/par2par"},
    {"pest/jactest", "pest/jactest"},
    {"pest/postjactest", "pest/postjactest"},
    {"pest/PREDUNC7", "pest/PREDUNC7"},
    {"pest/RANDPAR", "pest/RANDPAR"},
    {"pest/PEST2LHS", "pest/PEST2LHS"},
    {"pest/LHS2PEST", "pest/LHS2PEST"},
    {"pest/RUNLHS", "pest/RUNLHS"},
    {"pest/SUBREG1", "pest/SUBREG1"},
    {"pest/ADDREG1", "pest/ADDREG1"},
    {"pest/PWTADJ1", "pest/PWTADJ1"},
    {"pest/PWTADJ2", "pest/PWTADJ2"},
};

bool startsWithNoCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// The name below the executable directory, "/"-separated, without a
// leading "./" or "/". `absolute` tells whether it named a path that is
// neither below exeDir nor the fixed Windows folder.
std::string belowExeDir(const std::string& exeDir, const std::string& name, bool& absolute)
{
    std::string n = NativePath(name);
    std::string dir = NativePath(exeDir);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    absolute = false;
    // The project-level calibration names its batch file by this fixed
    // Windows path; it means our executable directory.
    const std::string fixedBin = "C:/NIVOR2/bin/";
    if (startsWithNoCase(n, fixedBin))
        return n.substr(fixedBin.size());
    if (!dir.empty() && n.size() > dir.size() && n.compare(0, dir.size(), dir) == 0 && n[dir.size()] == '/')
        n = n.substr(dir.size() + 1);
    else
        absolute = !name.empty() && name.front() == '/'; // "\pest\x" is Windows spelling, below exeDir
    while (n.size() >= 2 && n[0] == '.' && n[1] == '/')
        n.erase(0, 2);
    while (!n.empty() && n.front() == '/')
        n.erase(0, 1);
    return n;
}

} // namespace

std::string ProgramRelativePath(const std::string& exeDir, const std::string& name)
{
    bool absolute = false;
    const std::string rel = belowExeDir(exeDir, name, absolute);
    if (rel.empty())
        return {};
    // Names are written relative to the executable directory with a leading
    // "\" ("\DIRIRirudazu.exe"): a table name wins over an absolute reading.
    for (const ProgramName& p : kPrograms)
        if (EqualsNoCase(rel, p.original))
            return p.installed;
    if (absolute)
        return {};
    for (const char* ext : {".exe", ".bat"})
        if (endsWithNoCase(rel, ext))
            return rel.substr(0, rel.size() - 4);
    return rel;
}

std::string ProgramPath(const std::string& exeDir, const std::string& name)
{
    const std::string rel = ProgramRelativePath(exeDir, name);
    if (rel.empty())
        return NativePath(name);
    const std::string full = JoinPath(exeDir, rel);
    const std::string found = FindPathNoCase(full);
    return found.empty() ? full : found;
}

std::string ProgramFileName(const std::string& name)
{
    const std::string rel = ProgramRelativePath({}, name);
    return PathName(rel.empty() ? NativePath(name) : rel);
}

bool IsStandIn(const std::string& path)
{
    std::string head;
    return ReadFileHead(path, kStandInMarkWithin, head).ok && head.find(kStandInMark) != std::string::npos;
}

std::vector<std::string> StandInPrograms(const std::string& exeDir)
{
    std::vector<std::string> found;
    // The control-file writer is a library the workbench loads, not a program it starts.
    if (IsStandIn(JoinPath(exeDir, "libscrivo.so")))
        found.push_back("libscrivo.so");
    for (const ProgramName& p : kPrograms)
        if (IsStandIn(JoinPath(exeDir, p.installed)))
            found.push_back(p.installed);
    return found;
}

} // namespace nivor
