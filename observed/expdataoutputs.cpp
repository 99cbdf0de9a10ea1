/*
 * Keeps the soil-profile outputs in the output-control record free of repeats:
 * RegisterProfileOutput looks a code up first and appends it only when it is missing.
 */
#include "observed/expdataoutputs.h"

#include "shared/cmastero.h"

namespace observed {

void AddProfileOutputVariable(CMastero& rec, int code)
{
    const int n = rec.ProfileOutCount();
    // At 20 codes the new one is dropped without telling the caller.
    if (n >= 20)
        return;
    rec.profileOutCodes[n] = code;
    rec.nProfileOut = n + 1;
}

bool IsProfileOutputVariable(const CMastero& rec, int code)
{
    for (int i = 0; i < rec.ProfileOutCount(); ++i)
        if (rec.profileOutCodes[i] == code)
            return true;
    return false;
}

void RegisterProfileOutput(CMastero& rec, int code)
{
    if (!IsProfileOutputVariable(rec, code))
        AddProfileOutputVariable(rec, code);
}

} // namespace observed
