/*
 * Converts between the codes stored in CMastero and the button indices and numbers that the output
 * control pages show. The debugging functions map a code to a button and back; the iteration and
 * miscellaneous pages each have a load and store pair working on a plain struct. Some values are
 * normalised on the way, so loading and storing without an edit can still change the record.
 * Number ranges are not checked here.
 */
#include "input/runcontrols.h"

#include "shared/cmastero.h"

const std::array<DebugChoice, 15>& DebugChoices()
{
    // The position in this table is the button index used by both lookups below, so reordering
    // rows must go along with the order of the buttons.
    static const std::array<DebugChoice, 15> choices = {{
        {1256, "NO DEBUGGING OUTPUT REQUIRED.", kDebugNone},
        {1255, "Verify contents of break-point rain datafile ( .BRK File). see NIVOR2.LOG",
         kDebugVerifyBreakpointRain},
        {1226, "Verify contents of daily meteorology datafile ( .MET File). see NIVOR2.LOG", kDebugVerifyDailyMet},
        {1228, "Water mass balance output generated for EVERY timestep {very large}.", kDebugWaterBalanceStep},
        {1230, "Water mass balance output generated at daily time step.", kDebugWaterBalanceDaily},
        {1233, "Richards equation solution output by layer at EVERY timestep {extremely large}.",
         kDebugRichardsByLayer},
        {1237, "Nutrient model mass balance values for the whole profile - daily.", kDebugNutrientProfileDaily},
        {1239, "Nutrient model mass balance values for each layer - daily.", kDebugNutrientLayerDaily},
        {1241, "Plant model output - produces 6 files PLANT1.OUT - PLANT5.OUTand PLANT.OUT.", kDebugPlantModel},
        {1243, "Same as above, except switches generic plant model into \"NO - N/Water Stress mode\".",
         kDebugPlantModelNoStress},
        {1245, "Pesticide model detailed output, provides mass balance and distribution.", kDebugPesticide},
        {1247, "Infiltration (Green-Ampt) model detailed output at every time step.", kDebugInfiltration},
        {1249, "Layered output of water content, NO3-N, and pesticides averaged into 6 inch layers.",
         kDebugSixInchLayers},
        {1251, "TOLK specific output - Grab bag of various daily output in two files TOLK1&&2.OUT.", kDebugTolk},
        {1253, "System State initialization output file, can be copy/pasted as new input state of the system.",
         kDebugStateInit},
    }};
    return choices;
}

int DebugChoiceIndex(int debugFlag)
{
    for (std::size_t i = 0; i < DebugChoices().size(); ++i)
        if (DebugChoices()[i].flag == debugFlag)
            return int(i);
    return -1;
}

int DebugFlagOfChoice(int index, int current)
{
    // An unlisted code survives the round trip: -6 gives index -1 above, and -1 returns `current`,
    // still -6.
    return index >= 0 && index < int(DebugChoices().size()) ? DebugChoices()[std::size_t(index)].flag : current;
}

IterationControl LoadIterationControl(const CMastero& rec)
{
    IterationControl v;
    v.flags[0] = rec.readStateBin;
    v.flags[1] = rec.writeStateBin;
    for (int i = 0; i < 10; ++i)
        v.flags[std::size_t(i) + 2] = rec.replaceSections[i];
    v.passes = rec.numberOfPasses;
    return v;
}

bool StoreIterationControl(const IterationControl& v, bool stateFileExists, CMastero& rec)
{
    rec.readStateBin = v.flags[0];
    rec.writeStateBin = v.flags[1];
    for (int i = 0; i < 10; ++i)
        rec.replaceSections[i] = v.flags[std::size_t(i) + 2];
    // The engine counts a single run as zero further passes.
    rec.numberOfPasses = v.passes == 1 ? 0 : v.passes;
    // Tested after everything is stored, so a missing state file clears only the read flag; the
    // other flags and the passes are kept.
    if (rec.readStateBin != 0 && !stateFileExists) {
        rec.readStateBin = 0;
        return true;
    }
    return false;
}

MiscOutputItems LoadMiscOutputItems(const CMastero& rec)
{
    MiscOutputItems v;
    v.node = rec.breakthroughNode == 0 ? 1 : rec.breakthroughNode;
    // Index 0 is Yes while the record holds 1 for on, so the value is inverted here and again on
    // storing. Any code other than 1 shows as No and is stored back as 0.
    v.chemistry = rec.chemEquilibrium == 1 ? 0 : 1;
    // Not inverted, unlike its neighbours. An unexpected code such as 5 shows no button, and
    // storing -1 then leaves the 5 in place.
    v.microbial = rec.microbialGrowthChoice == 0 || rec.microbialGrowthChoice == 1 ? rec.microbialGrowthChoice : -1;
    v.phosphorus = rec.phosphorusSim == 1 ? 0 : 1;
    return v;
}

void StoreMiscOutputItems(const MiscOutputItems& v, CMastero& rec)
{
    rec.breakthroughNode = v.node == 0 ? 1 : v.node;
    rec.chemEquilibrium = v.chemistry == 0 ? 1 : 0;
    if (v.microbial == 0 || v.microbial == 1)
        rec.microbialGrowthChoice = v.microbial;
    rec.phosphorusSim = v.phosphorus == 0 ? 1 : 0;
}
