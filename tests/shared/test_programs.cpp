#include "shared/programs.h"
#include "shared/standinmark.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(Programs, WindowsNamesMapToTheExecutableDirectory)
{
    const std::string exe = "/opt/nivor/bin";
    struct Case {
        std::string name, expected;
    };
    // Known names get their installed spelling, so pest\parrep becomes pest/PARREP, while a
    // foreign folder such as C:\NIVOR2\bin is dropped. Absolute paths outside the directory come
    // back unchanged, even with an .exe ending.
    const Case cases[] = {
        {"DIRIRirudazu.exe", exe + "/DIRIRirudazu"},
        {"\\DIRIRirudazu.exe", exe + "/DIRIRirudazu"},
        {exe + "\\DIRIRirudazu.exe", exe + "/DIRIRirudazu"},
        {"dirirudazu.EXE", exe + "/dirirudazu"}, // unknown name: only the ending goes
        {"\\poolinit.exe", exe + "/poolinit"},
        {"zephraqv.exe", exe + "/zephraqv"},
        {"ANALYSIS.exe", exe + "/ANALYSIS"},
        {exe + "\\pest\\PARREP", exe + "/pest/PARREP"},
        {exe + "\\pest\\parrep", exe + "/pest/PARREP"},
        {"\\pest\\pest", exe + "/pest/pest"},
        {".\\pest\\RUNLHS", exe + "/pest/RUNLHS"},
        {exe + "\\NIVOR2_PEST_RUN.BAT", exe + "/NIVOR2_PEST_RUN"},
        {"C:\\NIVOR2\\bin\\NIVOR2_PROJPEST_RUN.BAT", exe + "/NIVOR2_PROJPEST_RUN"},
        {"\\pest\\NEWTOOL", exe + "/pest/NEWTOOL"},
        {"/bin/echo", "/bin/echo"},
        {"/usr/lib/tool.exe", "/usr/lib/tool.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nivor::ProgramPath(exe, c.name), c.expected) << c.name;
    EXPECT_EQ(nivor::ProgramRelativePath(exe, "\\pest\\jactest"), "pest/jactest");
    // Messages name the installed program.
    for (const auto& [name, shown] : {std::pair{"DIRIRirudazu.exe", "DIRIRirudazu"}, {"\\pest\\PARREP", "PARREP"},
                                      {"NIVOR2_PEST_RUN.BAT", "NIVOR2_PEST_RUN"}, {"/bin/echo", "echo"}})
        EXPECT_EQ(nivor::ProgramFileName(name), shown) << name;
}

TEST(Programs, InstalledSpellingIsFound)
{
    // The spelling found on disk wins: the table above turns parrep into PARREP, but here the
    // lower-case file exists and is the answer.
    TempDir dir;
    dir.write("pest/parrep", "");
    EXPECT_EQ(nivor::ProgramPath(dir.path(), "\\pest\\PARREP"), dir.path() + "/pest/parrep");
}

// A stand-in is told by the mark in its head, read and never run: a real
// program in its place, or a mark too deep in the file to be the note, is
// no stand-in.
TEST(Programs, StandInsAreToldByTheMarkInTheirHead)
{
    TempDir exe;
    const std::string mark = nivor::kStandInMark;
    // The literal is split because E is a hex digit and would be read into the \x7f escape. The
    // zeros put the mark at offset 607, which must still count as the head.
    const std::string elf = std::string("\x7f" "ELF\2\1\1", 7) + std::string(600, '\0');
    exe.write("DIRIRirudazu", elf + mark + std::string(4096, '\0'));
    exe.write("libscrivo.so", elf + mark);
    exe.write("ANALYSIS", "#!/bin/sh\necho the real analysis\n");
    // The mark starts right after the first kStandInMarkWithin bytes, so none of it lies within
    // them.
    exe.write("zephraqv", std::string(nivor::kStandInMarkWithin, '\0') + mark);
    exe.write("pest/PARREP", mark);
    exe.write("NIVOR2_PEST_RUN", std::string(mark).substr(1));
    // Comparing vectors makes the order part of the check, and it is neither alphabetical nor the
    // order of writing.
    EXPECT_EQ(nivor::StandInPrograms(exe.path()),
              (std::vector<std::string>{"libscrivo.so", "DIRIRirudazu", "pest/PARREP"}));
    EXPECT_FALSE(nivor::IsStandIn(exe.file("missing")));
    EXPECT_FALSE(nivor::IsStandIn(exe.file("pest"))); // a folder
}
