/*
 * Moves the PET settings between CMasterp and plain values and keeps the energy balance switches
 * consistent. Each switch event changes the PetSwitches it is given and returns a message, empty
 * when there is nothing to tell. Either module forces the hourly step on and the other module off,
 * and stress methods 3 and 4 bring OMBER with them.
 */
#include "input/petoptions.h"

#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"

#include <algorithm>

bool StressMethodNeedsOmber(int method) { return method == 3 || method == 4; }

PetOptions LoadPetOptions(const CMasterp& s)
{
    PetOptions v;
    v.dryAlbedo = s.a0;
    v.wetAlbedo = s.aw;
    v.cropAlbedo = s.ac;
    v.residueAlbedo = s.ari;
    v.windHeight = s.xw;
    v.sunshine = s.fsun;
    v.panCoefficient = s.coepan;
    v.plasticCover = s.plasticCover;
    v.soilResistance = s.soilResistance;
    v.petMethod = s.petMethod;
    v.kcInitial = s.kcInitial;
    v.kcMax = s.kcMax;
    // Only a stored 1 counts as on; storing writes 1 or 0.
    v.switches.hourly = s.ihourly == 1;
    v.switches.omber = s.iomber == 1;
    v.switches.zodeduv = s.ipenflux == 1;
    v.switches.stressMethod = s.waterStressMethod;
    return v;
}

void StorePetOptions(PetOptions v, CMasterp& s)
{
    // v is a copy, so the caller's switches stay as they were, and the returned message is
    // dropped.
    if (StressMethodNeedsOmber(v.switches.stressMethod))
        StressMethodChosen(v.switches, v.switches.stressMethod);
    s.a0 = v.dryAlbedo;
    s.aw = v.wetAlbedo;
    s.ac = v.cropAlbedo;
    s.ari = v.residueAlbedo;
    s.xw = v.windHeight;
    s.fsun = v.sunshine;
    s.coepan = v.panCoefficient;
    s.plasticCover = v.plasticCover;
    s.soilResistance = v.soilResistance;
    s.waterStressMethod = v.switches.stressMethod;
    s.petMethod = v.petMethod;
    s.kcInitial = v.kcInitial;
    s.kcMax = v.kcMax;
    s.ihourly = v.switches.hourly ? 1 : 0;
    s.iomber = v.switches.omber ? 1 : 0;
    s.ipenflux = v.switches.zodeduv ? 1 : 0;
}

std::string HourlyYes(PetSwitches& s)
{
    s.hourly = true;
    return {};
}

std::string HourlyNo(PetSwitches& s)
{
    // A refusal leaves the switches unchanged: the module must be turned off first.
    if (s.omber || s.zodeduv)
        return kHourlyNeededMessage;
    s.hourly = false;
    return {};
}

std::string OmberYes(PetSwitches& s)
{
    s.omber = true;
    s.hourly = true;
    if (!s.zodeduv)
        return {};
    s.zodeduv = false;
    return kModulesExclusiveMessage;
}

std::string OmberNo(PetSwitches& s)
{
    s.omber = false;
    // Methods 3 and 4 cannot stay without OMBER, so they fall back to 0; 0 to 2 are kept.
    if (StressMethodNeedsOmber(s.stressMethod))
        s.stressMethod = 0;
    return {};
}

std::string ZodeduvYes(PetSwitches& s)
{
    s.zodeduv = true;
    s.hourly = true;
    if (!s.omber)
        return {};
    // The stress methods on OMBER's transpiration go with it.
    OmberNo(s);
    return kModulesExclusiveMessage;
}

std::string ZodeduvNo(PetSwitches& s)
{
    s.zodeduv = false;
    return {};
}

std::string StressMethodChosen(PetSwitches& s, int method)
{
    s.stressMethod = method;
    if (!StressMethodNeedsOmber(method))
        return {};
    // Choosing method 3 while Zodeduv is on turns OMBER and the hourly step on, Zodeduv off, and
    // returns the exclusion message.
    return OmberYes(s);
}

float ClampPlasticCover(const std::string& text)
{
    float v = 0;
    if (ParseFloat(text, v) != NumberStatus::Ok)
        v = 0;
    // So 1.7 gives 1, -2 gives 0 and 0.4 stays.
    return std::clamp(v, 0.0f, 1.0f);
}
