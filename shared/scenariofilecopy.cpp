/*
 * Copies a scenario's files between folders by fixed lists of names and patterns. CopyFileToDir
 * takes one named file and ShellCopyFiles takes those matching a pattern; the other functions run
 * their lists through these two, or through CopyOneFile directly. Sources are looked up without
 * regard to case. The first failure ends a copy, and the files copied until then stay in the
 * target.
 */
#include "shared/scenariofilecopy.h"

#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"

namespace nivor {

FileResult CopyFileToDir(const std::string& sourceDir, const std::string& fileName, const std::string& targetDir,
                         FileSync sync)
{
    const std::string from = FindPathNoCase(JoinPath(sourceDir, fileName));
    if (from.empty())
        return {false, JoinPath(sourceDir, fileName) + ": no such file"};
    // Under its own name: a file whose name differs only in case is another file.
    return CopyOneFile(from, JoinPath(ResolvePathNoCase(targetDir), PathName(from)), true, TargetName::Exact, sync);
}

FileResult ShellCopyFiles(const std::string& sourceDir, const std::string& targetDir, const std::string& pattern,
                          int* copied, FileSync sync)
{
    // Set before any return, so the count is valid when nothing matches; after a failure it tells
    // how many files were copied before it.
    if (copied)
        *copied = 0;
    const std::string p = NativePath(pattern);
    // The pattern's folder part only selects the source: "PEST/case*" lists "case*" in
    // sourceDir/PEST, and the matches land directly in targetDir, with no PEST made there.
    const std::string folder = FindPathNoCase(JoinPath(sourceDir, PathFolder(p)));
    if (folder.empty())
        return {true, {}};
    // Each file under its own name: "Example.met" and "Example.MET" stay two.
    const std::string target = ResolvePathNoCase(targetDir);
    for (const std::string& name : FindFilesToList(folder, PathName(p), FindKind::Files)) {
        if (IsWriteTemporaryName(name))
            continue;
        FileResult r = CopyOneFile(JoinPath(folder, name), JoinPath(target, name), true, TargetName::Exact, sync);
        if (!r.ok)
            return r;
        if (copied)
            ++*copied;
    }
    return {true, {}};
}

FileResult CopyScenarioFiles(const std::string& sourceDir, const std::string& targetDir, FileSync sync)
{
    for (const char* name : {"Scenario.qvp", "state.bin", "comp2exp.out"}) {
        // CopyFileToDir reports a missing source as an error, so these optional files are looked
        // up first.
        if (FindPathNoCase(JoinPath(sourceDir, name)).empty())
            continue;
        if (FileResult r = CopyFileToDir(sourceDir, name, targetDir, sync); !r.ok)
            return r;
    }
    // A file matching two patterns is copied twice, the second copy replacing the first:
    // "qvzzzz.dat" fits both "*.dat" and "qvzzzz.*".
    for (const char* pattern : {"*.qvx", "*.qvq", "*.dat", "*.backup", "*.cul", "qvzzzz.*", "*.??A", "*.ss2", "expdssat.*"})
        if (FileResult r = ShellCopyFiles(sourceDir, targetDir, pattern, nullptr, sync); !r.ok)
            return r;
    return {true, {}};
}

FileResult CopyStoreFiles(const std::string& sourceDir, const std::string& targetDir)
{
    // No sync choice is offered here, so the default FileSync::Durable applies.
    return ShellCopyFiles(sourceDir, targetDir, "qvzzzz.*");
}

FileResult CopyPestFiles(const std::string& sourceDir, const std::string& targetDir, FileSync sync)
{
    // The control file names its files below the calibration folder as the
    // source spells it ("./PEST/..."): the copy's folder is spelt the same.
    const std::string source = PestFolderName(sourceDir);
    const std::string target = JoinPath(targetDir, source);
    // Made before any source file is looked up, so the folder is there even when nothing is copied
    // into it.
    if (FileResult r = MakeDirectory(target); !r.ok)
        return r;
    for (const char* name : {"cov.mat", "pstchk.txt", "newweights.pst"}) {
        const std::string from = FindPathNoCase(JoinPath(JoinPath(sourceDir, source), name));
        if (from.empty())
            continue;
        // Here the target's file name is resolved too, not just its folder as in ShellCopyFiles,
        // and TargetName::Existing goes with it.
        if (FileResult r = CopyOneFile(from, ResolvePathNoCase(JoinPath(target, PathName(from))), true,
                                       TargetName::Existing, sync);
            !r.ok)
            return r;
    }
    // The source's folder name goes into the pattern, not the target: ShellCopyFiles adds no
    // sub-folder, so target must already be the calibration folder itself.
    for (const char* pattern : {"case*", "main*", "*.in", "*.tpl", "*.unc"})
        if (FileResult r = ShellCopyFiles(sourceDir, target, JoinPath(source, pattern), nullptr, sync); !r.ok)
            return r;
    return {true, {}};
}

FileResult CopyDistInputDir(const std::string& sourceDir, const std::string& targetDir, FileSync sync)
{
    const std::string target = ResolvePathNoCase(JoinPath(targetDir, "DistInput"));
    if (FileResult r = MakeDirectory(target); !r.ok)
        return r;
    // As with the calibration files, target is already the DistInput folder, and ShellCopyFiles
    // puts the matches straight into it. A source without that folder counts as no match and still
    // succeeds.
    for (const char* pattern : {"DistInput/*.in", "DistInput/*.tpl"})
        if (FileResult r = ShellCopyFiles(sourceDir, target, pattern, nullptr, sync); !r.ok)
            return r;
    return {true, {}};
}

} // namespace nivor
