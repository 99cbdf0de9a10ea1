/*
 * Puts the shared settings record back to its default values.
 */
#include "shared/distinputsettings.h"

void ResetDistInputSettings()
{
    g_DistInputSettings = CDistInputSettings{};
}
