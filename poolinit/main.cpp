// poolinit: brings a scenario's soil carbon and nitrogen pools to equilibrium.
// Run with the scenario folder as the current folder; takes no arguments.

#include "poolinit/poolinitrun.h"

#include <iostream>

int main()
{
    return poolinit::RunPoolInit(".", std::cout, std::cerr);
}
