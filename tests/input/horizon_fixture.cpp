/*
 * Gives tests a way to follow whole horizons through edits of a soil profile. HorizonSlices lists
 * the bytes that belong to one horizon in the site and init records, and the other functions rest
 * on that list: one fills each horizon with its own tag, one reads a tag back, one blanks the
 * horizons to compare the rest. A new field kept per horizon must be added to the list.
 */
#include "horizon_fixture.h"

#include <cstring>

Profile::Profile() = default;

// Copies the records themselves, as the unique_ptr members cannot be copied.
Profile::Profile(const Profile& other)
    : site(std::make_unique<CMasterp>(*other.site)), init(std::make_unique<CMasteri>(*other.init))
{
}

std::vector<Slice> HorizonSlices(CMasterp& p, CMasteri& i, int s)
{
    // Takes the field by reference so that an array keeps its full size. The slices point into the
    // caller's records and are valid only as long as those are.
    auto slice = [](auto& field) { return Slice{reinterpret_cast<unsigned char*>(&field), sizeof field}; };
    std::vector<Slice> v = {
        slice(p.horthk[s]), slice(p.soilpp[s]),      slice(p.soilhp[s]),       slice(p.clat[s]),
        slice(p.horizonCoef[s]), slice(p.micp[s]),   slice(p.mcpor[s]),        slice(p.textureGroup[s]),
        slice(p.horizonName[s]), slice(i.initialSoilWaterPotential[s]), slice(i.initialWaterContent[s]),
        slice(i.initialSoilTemperature[s]), slice(i.ionConcentrations[s]), slice(i.waterAdjustmentFactor[s]),
        slice(i.initialPools[s]), slice(i.initialPestInSoil[s]), slice(i.chemistryFlags[s]),
        slice(i.initialPhosphorusPools[s]),
    };
    // The horizon is the second index here, so its values lie in eight separate pieces.
    for (int k = 0; k < 8; ++k)
        v.push_back(slice(i.chemistryProfile[k][s]));
    return v;
}

Profile TaggedProfile()
{
    Profile p;
    std::memset(p.site.get(), 0x22, sizeof(CMasterp));
    std::memset(p.init.get(), 0x22, sizeof(CMasteri));
    for (int s = 0; s < 10; ++s)
        for (const Slice& sl : HorizonSlices(*p.site, *p.init, s))
            std::memset(sl.bytes, 0x40 + s, sl.size);
    return p;
}

int SlotTag(Profile& p, int slot)
{
    const auto slices = HorizonSlices(*p.site, *p.init, slot);
    const int tag = slices[0].bytes[0];
    for (const Slice& sl : slices)
        for (std::size_t k = 0; k < sl.size; ++k)
            if (sl.bytes[k] != tag)
                return -1;
    return tag;
}

bool SameOutsideHorizons(const Profile& a, const Profile& b)
{
    Profile x(a), y(b);
    for (Profile* p : {&x, &y})
        for (int s = 0; s < 10; ++s)
            for (const Slice& sl : HorizonSlices(*p->site, *p->init, s))
                std::memset(sl.bytes, 0, sl.size);
    return std::memcmp(x.site.get(), y.site.get(), sizeof(CMasterp)) == 0 &&
           std::memcmp(x.init.get(), y.init.get(), sizeof(CMasteri)) == 0;
}
