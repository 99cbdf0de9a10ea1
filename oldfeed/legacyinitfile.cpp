/*
 * Reads the initial state of the soil in one pass, section by section, into a zeroed record. The
 * horizon count sets the number of rows in the first three sections, and both counts shape the
 * pesticide part. Each section reader leaves the text where the next one starts, so their order is
 * fixed.
 */
#include "oldfeed/legacyinitfile.h"

#include "oldfeed/legacytext.h"
#include "shared/cmasteri.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace oldfeed {
namespace {

void ReadWaterAndTemperature(LegacyText& t, int nhor, CMasteri& in)
{
    t.SetPart("initial water and temperature");
    t.Seek();
    Tokens k(t);
    in.hydraulicStateMode = k.Int();
    in.resetInitialState = k.OptInt(0);
    for (int h = 0; h < nhor; ++h) {
        const float water = t.FreeFloat();
        in.initialSoilTemperature[h] = t.FreeFloat();
        // Mode 0 gives the water as a pressure head, any other mode as a
        // water content.
        if (in.hydraulicStateMode == 0)
            in.initialSoilWaterPotential[h] = water;
        else
            in.initialWaterContent[h] = water;
    }
    t.NextLine();
    t.Seek();
}

void ReadChemistry(LegacyText& t, int nhor, CMasteri& in)
{
    t.SetPart("soil chemistry");
    for (int h = 0; h < nhor; ++h) {
        Tokens k(t);
        in.chemistryProfile[0][h] = k.Float();
        for (int f = 0; f < 3; ++f)
            in.chemistryFlags[h][f] = k.Word()[0] == 'T' ? 1 : 0;
        // Row 0 took the value before the flags; rows 1 to 7 take the seven after them. In the
        // header's example row 1 gets 0.0003, row 7 gets 0.1, and 0.25 is left for the adjustment
        // factor.
        for (int c = 1; c < 8; ++c)
            in.chemistryProfile[c][h] = k.Float();
        in.waterAdjustmentFactor[h] = k.Float();
        for (float& ion : in.ionConcentrations[h])
            ion = t.FreeFloat();
        t.NextLine();
        t.RequireLine();
    }
    t.SkipComments();
}

// False when the file ends after the pools, which is where a file without
// pesticides may end.
bool ReadPools(LegacyText& t, int nhor, CMasteri& in)
{
    t.SetPart("organic-matter and nutrient pools");
    for (int h = 0; h < nhor; ++h) {
        if (t.AtEnd())
            t.FailAtEnd();
        Tokens k(t);
        for (float& pool : in.initialPools[h])
            pool = k.Float();
        // A line may stop after the pools or after any of these four; the missing ones become 0,
        // 0, 0 and 4.
        in.initialPhosphorusPools[h][0] = k.OptFloat(0.0f);
        in.initialPhosphorusPools[h][1] = k.OptFloat(0.0f);
        in.initialPhosphorusPools[h][2] = k.OptFloat(0.0f);
        in.initialPhosphorusPools[h][3] = k.OptFloat(4.0f);
        t.NextLine();
    }
    return t.SkipCommentsIfAny();
}

// The file numbers the pesticides from 1; the number picks the slot.
int PesticideSlot(const LegacyText& t, int line, int number)
{
    if (number < 1 || number > 3)
        t.Fail(line, "pesticide number " + std::to_string(number) + " is out of range (1 to 3)");
    return number - 1;
}

void ReadPesticides(LegacyText& t, int nhor, int npest, CMasteri& in)
{
    t.SetPart("residual pesticides");
    {
        Tokens k(t);
        const int slot = PesticideSlot(t, t.LineNumber(), k.Int());
        k.Word(); // not used
        in.initialPestOnResidue[slot] = k.Float();
    }
    for (int n = 1; n < npest; ++n) {
        const int number = t.FreeInt();
        const int slot = PesticideSlot(t, t.FreeLine(), number);
        t.FreeFloat();
        in.initialPestOnResidue[slot] = t.FreeFloat();
    }
    // The horizon is the outer loop: with two pesticides, the first two values belong to horizon 0
    // and the next two to horizon 1.
    for (int h = 0; h < nhor; ++h)
        for (int s = 0; s < npest; ++s)
            in.initialPestInSoil[h][s] = t.FreeFloat();
}

} // namespace

void ReadLegacyInitFile(LegacyText& t, int nhor, int npest, CMasteri& in)
{
    std::memset(&in, 0, sizeof in);
    // The counts bound the loops over the record's arrays, so they are checked before anything is
    // read. The record is already zeroed when this throws.
    if (nhor < 0 || nhor > 10 || npest < 0 || npest > 3)
        throw std::invalid_argument("ReadLegacyInitFile: counts out of range");
    ReadWaterAndTemperature(t, nhor, in);
    ReadChemistry(t, nhor, in);
    const bool more = ReadPools(t, nhor, in);
    // Without pesticides the file may end after the pools. With them a missing section is a
    // failure, and the part is set first so that the message names it.
    if (npest > 0) {
        t.SetPart("residual pesticides");
        if (!more)
            t.FailAtEnd();
        ReadPesticides(t, nhor, npest, in);
    }
}

} // namespace oldfeed
