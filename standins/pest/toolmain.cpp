// One program of the suite stand-in; the build names the function.
#include "standins/pest/pesttools.h"

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    nivor::pest::Args args(argv + 1, argv + argc);
    return nivor::pest::NIVOR_PEST_TOOL(args);
}
