#include "input/siteglobals.h"

int g_nHorizons = 0;
