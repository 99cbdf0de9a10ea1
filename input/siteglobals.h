#ifndef INPUT_SITEGLOBALS_H
#define INPUT_SITEGLOBALS_H

// The horizon count the site, residue and initial-state pages work with is
// nhor of the site record their sheet edits (its copy): the horizon page
// changes it as it inserts and deletes rows, and every page reads it there.

struct CMasterp;

// The record's horizon count held to 1..10, for loops over record rows.
int HorizonRows(const CMasterp& site);

#endif
