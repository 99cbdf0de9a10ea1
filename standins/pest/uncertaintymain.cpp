// One of the uncertainty stand-ins (PREDUNC7, RANDPAR, PEST2LHS read their
// answers from standard input; RUNLHS takes its input file as argument),
// chosen at build time by NIVOR_UNC_TOOL. It works in the current folder.
#include "shared/fileops.h"
#include "standins/pest/uncertaintytools.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::string folder = nivor::GetCurrentDir();
#ifdef NIVOR_UNC_ARGS
    return nivor::unc::NIVOR_UNC_TOOL(std::vector<std::string>(argv + 1, argv + argc), folder);
#else
    (void)argc;
    (void)argv;
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    return nivor::unc::NIVOR_UNC_TOOL(input, folder);
#endif
}
