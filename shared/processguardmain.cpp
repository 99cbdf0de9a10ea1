// nivorguard: the guard below which every program of the workbench runs
// (processguard.h).

#include "shared/processguard.h"

int main(int argc, char** argv) { return nivor::GuardMain(argc, argv); }
