#ifndef INPUT_SITEGLOBALS_H
#define INPUT_SITEGLOBALS_H

// The horizon count the site, residue and initial-state pages work with
// (1..10). The pages set it from nhor when they initialise or activate; the
// horizon page changes it by inserting and deleting rows and writes it back
// to nhor. Every per-horizon loop of the pages runs over this many rows.
extern int g_nHorizons;

// g_nHorizons held to 1..10, for loops over record rows.
int HorizonRows();

#endif
