// One program of the suite stand-in; the build names the function.
#include "standins/pest/pesttools.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Test mode: a program named in NIVOR_STANDIN_WRITE_NOTHING (names parted
// by commas, "par2par,PWTADJ1") ends with status 0 at once, reading and
// writing nothing, as a broken program may: the workbench must judge the
// step by the files it finds.
bool WritesNothing(const char* argv0)
{
    const char* list = std::getenv("NIVOR_STANDIN_WRITE_NOTHING");
    if (!list || !argv0)
        return false;
    std::string name = argv0;
    name = name.substr(name.find_last_of('/') + 1);
    const std::string names = "," + std::string(list) + ",";
    return !name.empty() && names.find("," + name + ",") != std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    if (WritesNothing(argv[0]))
        return 0;
    nivor::pest::Args args(argv + 1, argv + argc);
    return nivor::pest::NIVOR_PEST_TOOL(args);
}
