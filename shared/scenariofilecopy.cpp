#include "shared/scenariofilecopy.h"

#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"

namespace nivor {

FileResult CopyFileToDir(const std::string& sourceDir, const std::string& fileName, const std::string& targetDir)
{
    const std::string from = FindPathNoCase(JoinPath(sourceDir, fileName));
    if (from.empty())
        return {false, JoinPath(sourceDir, fileName) + ": no such file"};
    // Under its own name: a file whose name differs only in case is another file.
    return CopyOneFile(from, JoinPath(ResolvePathNoCase(targetDir), PathName(from)), true, TargetName::Exact);
}

int ShellCopyFiles(const std::string& sourceDir, const std::string& targetDir, const std::string& pattern)
{
    const std::string p = NativePath(pattern);
    const std::string folder = FindPathNoCase(JoinPath(sourceDir, PathFolder(p)));
    if (folder.empty())
        return 0;
    int n = 0;
    // Each file under its own name: "Example.met" and "Example.MET" stay two.
    const std::string target = ResolvePathNoCase(targetDir);
    for (const std::string& name : FindFilesToList(folder, PathName(p), FindKind::Files))
        if (CopyOneFile(JoinPath(folder, name), JoinPath(target, name), true, TargetName::Exact).ok)
            ++n;
    return n;
}

void CopyScenarioFiles(const std::string& sourceDir, const std::string& targetDir)
{
    for (const char* name : {"Scenario.qvp", "state.bin", "comp2exp.out"})
        CopyFileToDir(sourceDir, name, targetDir);
    for (const char* pattern : {"*.qvx", "*.qvq", "*.dat", "*.backup", "*.cul", "qvzzzz.*", "*.??A"})
        ShellCopyFiles(sourceDir, targetDir, pattern);
    for (const char* pattern : {"*.ss2", "expdssat.*"})
        ShellCopyFiles(sourceDir, targetDir, pattern);
}

void CopyStoreFiles(const std::string& sourceDir, const std::string& targetDir)
{
    ShellCopyFiles(sourceDir, targetDir, "qvzzzz.*");
}

void CopyPestFiles(const std::string& sourceDir, const std::string& targetDir)
{
    // The control file names its files below the calibration folder as the
    // source spells it ("./PEST/..."): the copy's folder is spelt the same.
    const std::string source = PestFolderName(sourceDir);
    const std::string target = JoinPath(targetDir, source);
    MakeDirectory(target);
    for (const char* name : {"cov.mat", "pstchk.txt", "newweights.pst"}) {
        const std::string from = FindPathNoCase(JoinPath(JoinPath(sourceDir, source), name));
        if (!from.empty())
            CopyOneFile(from, ResolvePathNoCase(JoinPath(target, PathName(from))), true);
    }
    for (const char* pattern : {"case*", "main*", "*.in", "*.tpl", "*.unc"})
        ShellCopyFiles(sourceDir, target, JoinPath(source, pattern));
}

void CopyDistInputDir(const std::string& sourceDir, const std::string& targetDir)
{
    const std::string target = ResolvePathNoCase(JoinPath(targetDir, "DistInput"));
    MakeDirectory(target);
    for (const char* pattern : {"DistInput/*.in", "DistInput/*.tpl"})
        ShellCopyFiles(sourceDir, target, pattern);
}

} // namespace nivor
