/*
 * Runs the project-level operations on real folders and compares what they accept, refuse, write
 * and report. Most tests build a small tree in a TempDir, call one operation, then check the
 * returned value, the message and the files left on disk. The target checks answer with an empty
 * string for a usable target and with the refusal text otherwise, while creating and copying
 * return a bool and fill in the paths and a message. Many messages are compared letter for letter,
 * so rewording one means changing the expectation here too. SaveProjectAs is handed the list of
 * scenario folders by its caller, so the tests pair it with ProjectScenarioDirs of the same
 * source.
 */
#include "app/projectops.h"

#include "app/projectfile.h"
#include "shared/hiddencopy.h"

#include "tempdir.h"
#include "unixsocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace nivor;

namespace {
// root/"Proj", a project of one scenario, "Field".
void OneFieldProject(const TempDir& root)
{
    WriteProjectFile(root.file("Proj"), "old", {{"Field", "f"}});
    // ProjectScenarioDirs finds a scenario by this file in its folder, not by the entry in the
    // project file, so both have to be written for the project to be consistent.
    root.write("Proj/Field/Scenario.qvp", "Field\nf\n1\n1\n1   0\n");
}
} // namespace

TEST(ProjectOps, IllegalCharactersOneMessageEachInListOrder)
{
    // An empty list means the name is acceptable; spaces and digits are allowed.
    EXPECT_TRUE(IllegalNameMessages("Field 7", "New Scenario Name: ").empty());
    const std::vector<std::string> m = IllegalNameMessages("a*b?c", "New Project Directory: ");
    // Asserted rather than expected, because the lines below index the first two messages.
    ASSERT_EQ(m.size(), 2u);
    // The order is that of the list of illegal characters, not of the name: in "a*b?c" the star
    // comes first, but "?" stands before "*" in the list and is reported first.
    EXPECT_EQ(m[0], "New Project Directory: a*b?c contains illegal character \"?\"\n"
                    "  Please remove any of these characters <,>,:,\",?,\\,/,|,* from the name");
    EXPECT_NE(m[1].find("character \"*\""), std::string::npos);
    // Each of the nine listed characters appears once, in another order than the list, and each
    // must yield its own message.
    EXPECT_EQ(IllegalNameMessages("<>:\"/\\|?*", "x").size(), 9u);
}

TEST(ProjectOps, DefaultLocation)
{
    EXPECT_EQ(DefaultProjectLocation("/home/ann/Work/Proj"), "/home/ann/Work");
    // The root keeps its slash; cutting at the last slash alone would leave an empty path.
    EXPECT_EQ(DefaultProjectLocation("/Proj"), "/");
    // Backslash paths have to be split as well, even on a POSIX system, where std::filesystem does
    // not see a backslash as a separator.
    EXPECT_EQ(DefaultProjectLocation("C:\\Work\\Proj"), "C:\\Work");
    // The backslash after the drive stays, since "C:" alone means the current folder of that drive
    // rather than its root.
    EXPECT_EQ(DefaultProjectLocation("C:\\Proj"), "C:\\");
}

TEST(ProjectOps, NewProjectRefusals)
{
    TempDir root;
    root.write("Existing/Project.qvp", "=\n");
    root.write("Used/Scenario.qvp", "x\n");
    fs::create_directories(root.file("EmptyFolder"));
    // Here the parent folder is itself a project, which rules out any new project inside it,
    // whatever the name. Two lines below the same folder is the target instead, and the answer is
    // that it is in use.
    EXPECT_EQ(CheckNewProjectTarget(root.file("Existing"), "Inner"), kWorkspaceInWorkspace);
    EXPECT_EQ(CheckNewProjectTarget(root.path(), "Used"), kFolderInUse);
    EXPECT_EQ(CheckNewProjectTarget(root.path(), "Existing"), kFolderInUse);
    // A folder that exists but is empty is as good a target as one that does not exist yet.
    EXPECT_EQ(CheckNewProjectTarget(root.path(), "EmptyFolder"), "");
    EXPECT_EQ(CheckNewProjectTarget(root.path(), "Fresh"), "");
}

TEST(ProjectOps, NewBlankProjectAndExampleProject)
{
    TempDir root, startup;
    startup.write("Scenario.qvp", "x\nDefault\n0\n0\n2   0\n");
    startup.write("qvzzzz.000", "p");
    startup.write("qvzzzz.004", "s");
    startup.write("ipnames.dat", "list");
    startup.write("Sample.MET", "m");
    startup.write("Sample.brk", "b");
    startup.write("Sample.sno", "s");
    startup.write("New Scenario.ana", "a");
    startup.write("qvdatcomments.dat", "template");

    ProjectPaths paths;
    std::string message;
    // With the example flag off nothing is taken over as a scenario, so scenarioDir stays empty
    // while the meteorology and analysis folders are still made.
    ASSERT_TRUE(CreateNewProject(root.path(), "Blank", "Line one\nline two", false, startup.path(), paths, message));
    EXPECT_EQ(paths.projectDir, root.file("Blank"));
    EXPECT_TRUE(fs::is_directory(paths.metDir));
    EXPECT_TRUE(fs::is_directory(paths.analysisDir));
    EXPECT_TRUE(paths.scenarioDir.empty());
    // The line break in the description becomes a space, so the text takes up one line under the
    // header.
    EXPECT_EQ(root.read("Blank/Project.qvp"), "=================\n== Description ==\n=================\nLine one line two\n");

    // The same paths object is passed again, so scenarioDir has to change from empty to the
    // example's folder.
    ASSERT_TRUE(CreateNewProject(root.path(), "Example", "d", true, startup.path(), paths, message));
    EXPECT_EQ(paths.scenarioDir, root.file("Example/New Scenario"));
    // The startup files are sorted by kind: the scenario's own files go to its folder, the three
    // Sample files to Meteorology and the .ana file to Analysis, all with their contents
    // unchanged.
    EXPECT_EQ(root.read("Example/New Scenario/qvzzzz.004"), "s");
    EXPECT_EQ(root.read("Example/New Scenario/Scenario.qvp"), "x\nDefault\n0\n0\n2   0\n");
    EXPECT_EQ(root.read("Example/Meteorology/Sample.MET"), "m");
    EXPECT_EQ(root.read("Example/Meteorology/Sample.brk"), "b");
    EXPECT_EQ(root.read("Example/Meteorology/Sample.sno"), "s");
    EXPECT_EQ(root.read("Example/Analysis/New Scenario.ana"), "a");
    EXPECT_EQ(CheckNewProjectTarget(root.path(), "Example"), kFolderInUse);
}

TEST(ProjectOps, SaveAsRefusals)
{
    TempDir root;
    root.write("Proj/Project.qvp", "=\n");
    root.write("Proj/Field/Scenario.qvp", "Field\n");
    root.write("Full/data.txt", "keep me");
    fs::create_directories(root.file("Empty"));
    const std::string proj = root.file("Proj");

    EXPECT_EQ(CheckSaveAsTarget(proj, root.file("Missing"), "Copy"), "didn't change directory to :" + root.file("Missing"));
    EXPECT_EQ(CheckSaveAsTarget(proj, proj, "Copy"), kWorkspaceInWorkspace);
    // Inside the project, below a folder that is not itself a workspace.
    fs::create_directories(root.file("Proj/Meteorology"));
    EXPECT_NE(CheckSaveAsTarget(proj, root.file("Proj/Meteorology"), "Copy").find("lies inside the current project"),
              std::string::npos);
    EXPECT_NE(CheckSaveAsTarget(proj, root.path(), "Full").find("is not empty"), std::string::npos);
    EXPECT_EQ(CheckSaveAsTarget(proj, root.path(), "Empty"), "");
    EXPECT_EQ(CheckSaveAsTarget(proj, root.path(), "New"), "");

    ProjectPaths paths;
    std::string message;
    // SaveProjectAs has to refuse the occupied folder by itself, since no result of
    // CheckSaveAsTarget is handed to it. The file already there must survive, and no project file
    // may appear beside it.
    EXPECT_FALSE(SaveProjectAs(proj, ProjectScenarioDirs(proj), root.path(), "Full", "d", paths, message));
    EXPECT_EQ(root.read("Full/data.txt"), "keep me");
    EXPECT_FALSE(fs::exists(root.file("Full/Project.qvp")));
}

// What Save Project As and Delete Project hold and finish: the folders with
// a scenario file (any case), never a working backup, a hidden folder (a
// scenario copy cut short) or a folder without one.
TEST(ProjectOps, TheScenarioFoldersOfAProject)
{
    TempDir root;
    root.write("Proj/Field/Scenario.qvp", "Field\n");
    root.write("Proj/Lower/scenario.QVP", "Lower\n");
    root.write("Proj/~Field/Scenario.qvp", "Field\n");
    root.write("Proj/.scenariocopy.ab12cd/Scenario.qvp", "Cut\n");
    root.write("Proj/Meteorology/site.met", "met");
    std::vector<std::string> dirs = ProjectScenarioDirs(root.file("Proj"));
    // The order in which a directory is listed is unspecified, so the result is sorted before it
    // is compared.
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<std::string>{root.file("Proj/Field"), root.file("Proj/Lower")}));
}

TEST(ProjectOps, SaveAsCopiesTheWholeProjectAndReopens)
{
    TempDir root;
    OneFieldProject(root);
    root.write("Proj/Field/qvzzzz.000", "store");
    root.write("Proj/Meteorology/site.met", "met");
    ProjectPaths paths;
    std::string message;
    ASSERT_TRUE(SaveProjectAs(root.file("Proj"), ProjectScenarioDirs(root.file("Proj")), root.path(), "Proj2",
                              "New description", paths, message))
        << message;
    EXPECT_EQ(paths.projectDir, root.file("Proj2"));
    EXPECT_EQ(root.read("Proj2/Field/qvzzzz.000"), "store");
    EXPECT_EQ(root.read("Proj2/Meteorology/site.met"), "met");
    ProjectFileData d;
    ASSERT_TRUE(ReadProjectFile(paths.projectDir, d));
    EXPECT_EQ(d.description, "New description");
    EXPECT_TRUE(d.scenarios.empty()); // listed again at the project window's first refresh

    std::string dir;
    // 1 is the answer for a project that can be opened, and dir then receives the folder that
    // holds the file. The refusals tested further down answer 2.
    EXPECT_EQ(CheckOpenProject(root.file("Proj2/Project.qvp"), dir, message), 1);
    EXPECT_EQ(dir, root.file("Proj2"));
    EXPECT_TRUE(message.empty());
}

// What Save Project As removes beside its target: only a hidden copy of its
// own that no copy still going holds; a link of that name, what it points
// to, names like it and a copy under way stay.
TEST(ProjectOps, SaveAsRemovesOnlyItsOwnCutCopies)
{
    // The link's target lies in a second temporary folder, so that a removal that followed the
    // link would show there.
    TempDir root, outside;
    WriteProjectFile(root.file("Proj"), "old", {});
    root.write("Proj/Meteorology/site.met", "met");
    // The name fits the pattern of a hidden copy: ".projectcopy." and six letters or digits. The
    // folder inside, "Half", supplies the project name that the message reports.
    root.write("to/.projectcopy.cut123/Half/Meteorology/site.met", "me");
    outside.write("Precious/keep.txt", "keep");
    // "link12" fits the pattern too, so being a link is the only thing that keeps this entry from
    // being removed.
    fs::create_directory_symlink(outside.file("Precious"), root.file("to/.projectcopy.link12"));
    // Each name misses the pattern in one way: four characters after the dot, seven characters, a
    // hyphen among the six, and no dot after "projectcopy".
    for (const char* near : {".projectcopy.ab12", ".projectcopy.abc1234", ".projectcopy.ab-12c", ".projectcopyx12345"})
        root.write(std::string("to/") + near + "/keep.txt", "keep");
    root.write("to/.projectcopy.going1/Other/file", "under way");
    // The lock must be a named object that lives until SaveProjectAs has returned; a temporary
    // would be destroyed at the end of its statement.
    const HiddenFolderLock going(root.file("to/.projectcopy.going1"));
    ASSERT_TRUE(going.held());

    ProjectPaths paths;
    std::string message;
    ASSERT_TRUE(SaveProjectAs(root.file("Proj"), {}, root.file("to"), "Copy", "d", paths, message)) << message;
    // A successful copy can still carry a message. Comparing the whole text also proves that none
    // of the entries left in place is mentioned.
    EXPECT_EQ(message, "Before the project was copied:\n\nAn unfinished copy of the project \"Half\", cut short when "
                       "the workbench stopped, was removed (" + root.file("to/.projectcopy.cut123") + ").");
    EXPECT_FALSE(fs::exists(root.file("to/.projectcopy.cut123")));
    EXPECT_TRUE(fs::is_symlink(root.file("to/.projectcopy.link12")));
    EXPECT_EQ(outside.read("Precious/keep.txt"), "keep");
    for (const char* near : {".projectcopy.ab12", ".projectcopy.abc1234", ".projectcopy.ab-12c", ".projectcopyx12345"})
        EXPECT_EQ(root.read(std::string("to/") + near + "/keep.txt"), "keep") << near;
    EXPECT_EQ(root.read("to/.projectcopy.going1/Other/file"), "under way");
    EXPECT_EQ(root.read("to/Copy/Meteorology/site.met"), "met");
}

// A sparse file of a terabyte in a scenario (a few bytes, from a tar made
// with -S) is longer than the disk has room for: Save Project As refuses at
// once, names the file and why, writes nothing of it and keeps no part copy.
TEST(ProjectOps, SaveAsOfAScenarioWithAHugeSparseFileIsRefusedAtOnce)
{
    TempDir root;
    OneFieldProject(root);
    const std::string big = root.file("Proj/Field/huge.dat");
    struct statvfs vs {};
    ASSERT_EQ(::statvfs(root.path().c_str(), &vs), 0);
    // The size has to exceed the free space on any disk: with 300 GiB free it is 1 TiB, with 2 TiB
    // free it is 2 TiB and 1 GiB.
    const off_t size = std::max<off_t>(off_t(1) << 40, off_t(vs.f_bavail * vs.f_frsize) + (off_t(1) << 30));
    // Growing the file past its nine bytes adds a hole that reads as zeros, which takes up next to
    // no space where the file system supports sparse files.
    fs::resize_file(root.write("Proj/Field/huge.dat", "few bytes"), size);
    ProjectPaths paths;
    std::string message;
    EXPECT_FALSE(SaveProjectAs(root.file("Proj"), ProjectScenarioDirs(root.file("Proj")), root.path(), "Proj2", "d",
                               paths, message));
    // rfind with position 0 tests whether the message starts with this text.
    EXPECT_EQ(message.rfind("The project could not be copied to " + root.file("Proj2") + ":\n", 0), 0u) << message;
    // The file's size is checked exactly, but the free space is not, since other programs can
    // change it between the statvfs call and the copy.
    EXPECT_NE(message.find(big + ": not copied, as the file is larger than the free space where it would go: it is " +
                           std::to_string(size) + " bytes, and "),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("\nNothing of the copy was kept."), std::string::npos) << message;
    // The free space is told of the folder the copy was to go in, and no
    // hidden folder the copy was built in (gone when this is read) is named.
    EXPECT_NE(message.find(" bytes are free in " + root.path() + "; nothing was copied"), std::string::npos) << message;
    EXPECT_EQ(message.find(root.path() + "/."), std::string::npos) << message;
    // The source must be the only entry left: neither the target nor a hidden folder may remain.
    for (const auto& e : fs::directory_iterator(root.path()))
        EXPECT_EQ(e.path().filename(), "Proj") << e.path();
}

// A FIFO and a socket in a scenario are no data of it: Save Project As
// copies the rest without opening them and names each by its kind.
TEST(ProjectOps, SaveAsLeavesOutPipesAndSocketsAndNamesThem)
{
    TempDir root;
    OneFieldProject(root);
    root.write("Proj/Field/qvzzzz.000", "store");
    // A socket address has room for only about a hundred bytes of path, so the socket sits high in
    // the tree under a one-letter name.
    const std::string pipe = root.file("Proj/Field/pipe.dat"), sock = root.file("Proj/s");
    // Opening a FIFO for reading normally waits until a writer comes, so a copy that opened this
    // one would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const BoundSocket bound(sock);
    ASSERT_TRUE(bound.Bound());
    ProjectPaths paths;
    std::string message;
    ASSERT_TRUE(SaveProjectAs(root.file("Proj"), ProjectScenarioDirs(root.file("Proj")), root.path(), "Proj2", "d",
                              paths, message))
        << message;
    const std::string said = "The copy of the project leaves out these entries, which are not plain files and are "
                             "never read:";
    // The two entries may be met in either order, so both forms of the message are accepted.
    EXPECT_TRUE(message == said + "\n" + pipe + ": a FIFO (named pipe)\n" + sock + ": a socket" ||
                message == said + "\n" + sock + ": a socket\n" + pipe + ": a FIFO (named pipe)")
        << message;
    EXPECT_EQ(root.read("Proj2/Field/qvzzzz.000"), "store");
    // symlink_status does not follow links, so this shows that no entry of any kind was made under
    // the name.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.file("Proj2/Field/pipe.dat"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.file("Proj2/s"))));
}

// Of the entries whose names begin with "~", Save Project As leaves out only
// the workbench's own backups; a user's "~Old Field" (a scenario an earlier
// version let be so named) and "~notes.txt" are copied and named.
TEST(ProjectOps, SaveAsLeavesOutOnlyTheWorkbenchsOwnTildeFolders)
{
    TempDir root;
    OneFieldProject(root);
    // This marker file sets the backup apart from "~Old Field", which also begins with "~" and
    // holds scenario data but has no marker.
    root.write("Proj/~Field/.working-backup", "NIVOR2 working backup of the scenario \"Field\"\n");
    root.write("Proj/~Field/qvzzzz.000", "backup");
    root.write("Proj/~Old Field/Scenario.qvp", "Old\nf\n1\n1\n1   0\n");
    root.write("Proj/~notes.txt", "mine");
    ProjectPaths paths;
    std::string message;
    ASSERT_TRUE(SaveProjectAs(root.file("Proj"), ProjectScenarioDirs(root.file("Proj")), root.path(), "Proj2", "d",
                              paths, message))
        << message;
    // The order is fixed here, "~Old Field" before "~notes.txt", and the backup that was left out
    // is not mentioned.
    EXPECT_EQ(message, "These entries have names that begin with \"~\", as the workbench's own backups do, but are no "
                       "backups; they were copied as they are, and the project does not list them as scenarios:\n"
                       "~Old Field\n~notes.txt");
    EXPECT_FALSE(fs::exists(root.file("Proj2/~Field")));
    EXPECT_EQ(root.read("Proj2/~Old Field/Scenario.qvp"), "Old\nf\n1\n1\n1   0\n");
    EXPECT_EQ(root.read("Proj2/~notes.txt"), "mine");
}

TEST(ProjectOps, OpenRefusals)
{
    TempDir root;
    root.write("P/project.qvp", "=\n");
    root.write("Q/Project.qvp", "=\n");
    std::string dir, message;
    // The name of the project file must match in case, unlike that of a scenario file, which is
    // recognised in any case.
    EXPECT_EQ(CheckOpenProject(root.file("P/project.qvp"), dir, message), 2);
    EXPECT_EQ(message, "Can only open Project.qvp files...\n\"project.qvp\" is not a valid project file. Please choose another...");
    // The name is right this time, but the folder holds nothing besides the file, so the structure
    // is refused. Both refusals answer 2 and differ only in their message.
    EXPECT_EQ(CheckOpenProject(root.file("Q/Project.qvp"), dir, message), 2);
    EXPECT_EQ(message, "Directory Structure Invalid.\nUnable to open the project.");
    EXPECT_TRUE(dir.empty());
}

TEST(ProjectOps, WorkspaceFolder)
{
    TempDir root;
    EXPECT_FALSE(IsWorkspaceFolder(root.path()));
    // One scenario file is enough to make the folder a workspace, and the upper-case extension
    // shows that case does not matter.
    root.write("Scenario.QVP", "x");
    EXPECT_TRUE(IsWorkspaceFolder(root.path()));
}

TEST(ProjectOps, StartFolderIsAProjectOrAScenarioInOne)
{
    TempDir root;
    root.write("Proj/Project.qvp", "=\n");
    root.write("Proj/Field/Scenario.qvp", "Field\n");
    // The slash at the end must not become part of projectDir or be taken for an empty scenario
    // name.
    ProjectFolder f = ResolveProjectFolder(root.file("Proj/"));
    EXPECT_EQ(f.projectDir, root.file("Proj"));
    EXPECT_TRUE(f.scenarioName.empty());
    // For a scenario folder the project is the folder above it, and the folder's own name comes
    // back as the scenario.
    f = ResolveProjectFolder(root.file("Proj/Field"));
    EXPECT_EQ(f.projectDir, root.file("Proj"));
    EXPECT_EQ(f.scenarioName, "Field");
}
