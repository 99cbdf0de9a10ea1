// The open scenario's records, one of each for the whole process.
// The five scenario records start zero-filled; the two settings records hold
// their defaults from static initialisation on (constinit: no other static
// code can see them unset).

#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/distinputsettings.h"
#include "shared/pestsettings.h"

CMasterp g_masterp;
CMasteri g_masteri;
CMasterm g_masterm;
CMastero g_mastero;
CMasters g_masters;
constinit CPestSettings g_PestSettings;
constinit CDistInputSettings g_DistInputSettings;
