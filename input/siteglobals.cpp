/*
 * Limits nhor to 1..10: 0 gives 1, 12 gives 10.
 */
#include "input/siteglobals.h"

#include "shared/cmasterp.h"

int HorizonRows(const CMasterp& site)
{
    return site.nhor < 1 ? 1 : site.nhor > 10 ? 10 : site.nhor;
}
