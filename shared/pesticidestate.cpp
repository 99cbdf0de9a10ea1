/*
 * Holds the one shared pesticide slot, starting at slot 0.
 */
#include "shared/pesticidestate.h"

int g_iCurrentPesticide = 0;
