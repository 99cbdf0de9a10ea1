#ifndef SHARED_PESTICIDESTATE_H
#define SHARED_PESTICIDESTATE_H

// The pesticide slot (0 to 2 of CMasterp's per-pesticide arrays) that the
// "Pesticide Specific Parameters" pages edit. Only the pesticide application
// page sets it, just before it opens those pages; it does not change while
// they are open. GUI thread only.
extern int g_iCurrentPesticide;

#endif
