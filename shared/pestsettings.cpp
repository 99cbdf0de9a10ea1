/*
 * Puts the shared settings back to a newly constructed object's values.
 */
#include "shared/pestsettings.h"

void ResetPestSettings()
{
    g_PestSettings = CPestSettings{};
}
