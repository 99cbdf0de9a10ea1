// One program of the suite stand-in; the build names the function.
#include "shared/paths.h"
#include "standins/pest/pesttools.h"
#include "standins/testswitch.h"

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    nivor::pest::Args args(argv + 1, argv + argc);
    if (nivor::standin::EndsWithoutOutput(nivor::PathName(argv[0]), args, std::getenv("NIVOR_STANDIN_NO_OUTPUT")))
        return 0;
    return nivor::pest::NIVOR_PEST_TOOL(args);
}
