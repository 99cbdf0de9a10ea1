/*
 * Moves both intensities between dialog and variables, range-checks each one, and compares them
 * with each other only when saving.
 */
#include "weather/stormintensityfields.h"

#include "platform/ddx.h"

void DDX_StormIntensities(CDataExchange* pDX, int minId, float& minimum, int maxId, float& maximum)
{
    DDX_Text(pDX, minId, minimum);
    DDV_MinMaxFloat(pDX, minimum, 0.0f, 100.0f);
    DDX_Text(pDX, maxId, maximum);
    DDV_MinMaxFloat(pDX, maximum, 0.0f, 100.0f);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Written as a negated comparison so that NaN is refused along with 0.
    if (!(maximum > 0.0f))
        DDV_Refuse(pDX, maxId, "The Maximum Intensity (cm/hr) must be greater than 0.");
    if (minimum > maximum)
        DDV_Refuse(pDX, minId, "The Minimum Intensity (cm/hr) must not be above the Maximum Intensity (cm/hr).");
}
