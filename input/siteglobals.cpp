#include "input/siteglobals.h"

int g_nHorizons = 0;

int HorizonRows()
{
    return g_nHorizons < 1 ? 1 : g_nHorizons > 10 ? 10 : g_nHorizons;
}
