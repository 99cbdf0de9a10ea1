/*
 * Pins the byte layout and default values of the settings records, the clamping of counts,
 * fixed-width text handling, and the conversion of an old-layout master record into the current
 * one. Expected images are built by writing values at literal offsets, independently of the
 * structs, so a moved or resized field shows up as a byte difference. The scenario test sends the
 * same settings through a save and two loads and compares the result with those images again.
 */
#include "shared/cmastermanorig.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"
#include "shared/pestsettings.h"
#include "shared/recordutil.h"
#include "shared/scenario.h"
#include "shared/store.h"

#include "image_builder.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The calibration defaults, written value by value at their image offsets.
std::string DefaultPestImage()
{
    Image im(6768);
    const int32_t layout[10] = {17, 4, 7, 5, 7, 3, 4, 1, 4, 2};
    for (int k = 0; k < 10; ++k)
        im.i32(4 * k, layout[k]);
    struct Descriptor {
        int offset;
        int32_t v[4];
    };
    // Each entry is four consecutive 32-bit integers. For example {2660, {0, 9, 3, 5}} puts 0 at
    // 2660, 9 at 2664, 3 at 2668 and 5 at 2672.
    const Descriptor descriptors[] = {
        {40, {2, 11, 2, 1}},    {156, {1, 0, 5, 1}},   {184, {0, 1, 2, 1}},   {212, {0, 0, 8, 1}},
        {236, {4, 1, 2, 1}},    {284, {2, 0, 1, 5}},   {348, {0, 3, 1, 5}},   {496, {0, 6, 2, 5}},
        {764, {0, 45, 15, 5}},  {2660, {0, 9, 3, 5}},  {3056, {0, 18, 6, 5}}, {4092, {0, 6, 2, 5}},
        {5232, {0, 14, 0, 10}}, {5280, {3, 1, 7, 1}},  {5400, {0, 12, 6, 1}}, {5520, {0, 12, 6, 1}},
        {5640, {0, 12, 6, 1}},  {5744, {0, 10, 5, 1}}, {5796, {0, 4, 2, 1}},  {6156, {0, 14, 1, 3}},
        {6288, {0, 14, 0, 1}},  {6496, {0, 8, 0, 3}},  {6592, {0, 10, 0, 1}},
    };
    for (const Descriptor& d : descriptors)
        for (int k = 0; k < 4; ++k)
            im.i32(d.offset + 4 * k, d.v[k]);
    im.i32(56, 1).i32(60, 20);                             // NumCalibratedCrops, NOPTMAX
    im.f64(64, 5.0).f64(72, 1.0e-6).f64(80, 0.0);          // FACPARMAX, EIGTHRESH, MAXSING
    im.f64(88, 10.0).f64(96, 10.0).f64(104, 0.01);         // NUMLAM, RLAMBDA1, PHIREDSTP
    im.f64(112, 3.0).f64(120, 5.0).f64(128, 1.0);          // NPHISTP, RELPARMAX, PHIMLIM
    im.f64(136, 1.05).f64(144, 1.0);                       // PHIMACCEPT, NOPTSWITCH
    im.u8(176, 1).u8(178, 1);                              // BalanceWeights, UseBeoPest
    im.i32(252, 100).f64(272, 150.0).f64(5264, 50.0);      // NumParameterSets, PHISTOPTHRESH, WC15BarPercent
    // The default is the identity: element k holds k, from offset 6704 up to 9 at offset 6740.
    for (int k = 0; k < 10; ++k)
        im.i32(6704 + 4 * k, k); // TiedHorizon
    return im.bytes();
}

std::string DefaultDistInputImage()
{
    Image im(6072);
    const int32_t reserved[10] = {1, 4, 6, 3, 6, 3, 4, 1, 2, 1};
    for (int k = 0; k < 10; ++k)
        im.i32(4 * k, reserved[k]);
    im.i32(40, 0).i32(44, 3).i32(48, 1);
    struct Header {
        int offset;
        int32_t v[4];
    };
    // Same scheme as the descriptors of the calibration image, but at this record's own offsets;
    // the two tables can't be shared.
    const Header headers[] = {
        {60, {2, 0, 0, 1}},     {84, {0, 3, 1, 5}},     {116, {0, 6, 2, 5}},    {180, {0, 45, 15, 5}},
        {328, {0, 9, 3, 5}},    {596, {0, 24, 8, 5}},   {2492, {0, 14, 0, 10}}, {2888, {4, 1, 11, 1}},
        {3904, {0, 12, 6, 1}},  {5040, {0, 12, 6, 1}},  {5108, {0, 12, 6, 1}},  {5232, {0, 10, 5, 1}},
        {5352, {0, 4, 2, 1}},   {5472, {0, 14, 1, 3}},  {5576, {1, 0, 0, 10}},  {5628, {0, 0, 7, 1}},
    };
    for (const Header& h : headers)
        for (int k = 0; k < 4; ++k)
            im.i32(h.offset + 4 * k, h.v[k]);
    im.i32(100, 100).u8(113, 1).f64(5088, 50.0); // nParameterSets, bSaveCaseOutputs, d15BarPercent
    for (int k = 0; k < 10; ++k)
        im.i32(6004 + 4 * k, k); // anLayerMap
    return im.bytes();
}

} // namespace

TEST(PestSettings, DefaultRecordIsTheDocumentedImage)
{
    // The strings must match in length as well as content, so a new field or changed padding fails
    // here even when the named defaults are right.
    const CPestSettings s;
    EXPECT_EQ(BytesOf(s), DefaultPestImage());
}

TEST(PestSettings, CopyKeepsDescriptors)
{
    CPestSettings changed;
    changed.Block40[0] = 7;
    changed.TiedHorizon[3] = 2;
    // Built first and assigned afterwards, so this goes through the assignment operator and not
    // the copy constructor. TiedHorizon[3] is 3 by default, so the 2 checked below can only have
    // come from the assignment.
    CPestSettings copy;
    copy = changed;
    EXPECT_EQ(copy.Block40[0], 7);
    EXPECT_EQ(copy.TiedHorizon[3], 2);
}

TEST(DistInputSettings, DefaultRecordIsTheDocumentedImage)
{
    const CDistInputSettings s;
    EXPECT_EQ(BytesOf(s), DefaultDistInputImage());
}

// A window given another folder (New Scenario, Save As) reads its records
// again: settings the folder has no images of are the defaults, never the
// previous folder's.
TEST(ScenarioSettings, AFolderWithoutSettingsImagesGivesTheDefaults)
{
    TempDir first, second;
    Scenario scenario;
    // These references are held across both loads, so the checks also rely on Load refilling the
    // same record objects in place.
    CPestSettings& pest = scenario.Records().pest;
    CDistInputSettings& dist = scenario.Records().distInput;
    // The values set here differ from the defaults, such as 0 against 20 for NOPTMAX and 0 against
    // 1 for BalanceWeights. A field left over from the first folder therefore can't pass for a
    // default.
    pest.NOPTMAX = 0, pest.StepDone[2] = 1, pest.Block5232[1] = 99, pest.BalanceWeights = 0;
    dist.nDistribution = 1, dist.bSaveCaseOutputs = 0, dist.bCustomDistribution = 1;
    ASSERT_TRUE(SaveStores(first.path(), pest, dist).ok);
    scenario.Load(first.path());
    EXPECT_EQ(pest.StepDone[2], 1);
    EXPECT_EQ(dist.nDistribution, 1);
    // Nothing was saved in the second folder, so this load has to reset the records; leaving them
    // alone would keep the first folder's values.
    scenario.Load(second.path());
    EXPECT_EQ(BytesOf(pest), DefaultPestImage());
    EXPECT_EQ(dist.nDistribution, 0);
    EXPECT_EQ(dist.bSaveCaseOutputs, 1);
    EXPECT_EQ(dist.bCustomDistribution, 0);
    EXPECT_EQ(BytesOf(dist), DefaultDistInputImage());
}

TEST(DistInputSettings, P2OMarksFollowP2RMarks)
{
    CDistInputSettings s;
    s.abVaryP2O[2] = 1;
    s.abVaryP2R[0] = 1;
    // The P2R marks start at 2872 and the P2O marks five bytes later at 2877, one byte each, so
    // element 2 is byte 2879.
    EXPECT_EQ(At<uint8_t>(s, 2877 + 2), 1);
    EXPECT_EQ(At<uint8_t>(s, 2872), 1);
    s.adInitP2O[1] = 3.5;
    EXPECT_EQ(At<double>(s, 2512 + 8), 3.5);
}

TEST(Records, CountsAreClampedToTheirArrays)
{
    CMasterp p{};
    // One count above its limit, one negative and one in range: 12 becomes 10, -4 becomes 0, and 3
    // passes through.
    p.nhor = 12;
    p.nn = -4;
    p.npest = 3;
    EXPECT_EQ(p.HorizonCount(), 10);
    EXPECT_EQ(p.LayerCount(), 0);
    EXPECT_EQ(p.PesticideCount(), 3);

    auto m = std::make_unique<CMasterm>();
    m->nappi = 100000;
    // The per-application counts are set just one above their limits, 21 for 20, 101 for 100 and
    // 11 for 10, which catches a bound that is off by one.
    m->nku[4] = 21;
    m->nvdoi[4] = 101;
    m->noirr[4] = 11;
    EXPECT_EQ(m->IrrigationCount(), 200);
    EXPECT_EQ(m->AmountListCount(4), 20);
    EXPECT_EQ(m->AmountValueCount(4), 100);
    EXPECT_EQ(m->IrrigationDateCount(4), 10);

    CMastero o{};
    o.nProfileOut = 21;
    EXPECT_EQ(o.ProfileOutCount(), 20);
}

TEST(Records, FixedWidthTexts)
{
    char field[5];
    // Filling with x first shows that SetRecordText writes the zero padding itself.
    std::memset(field, 'x', sizeof field);
    SetRecordText(field, "abcdefg");
    // The explicit length is needed because a string built from the literal alone would stop at
    // the first zero byte. Only four characters fit, since the fifth byte is kept for the
    // terminator.
    EXPECT_EQ(std::string(field, 5), std::string("abcd\0", 5));
    EXPECT_EQ(RecordText(field), "abcd");
    // A shorter text must also clear the c and d left by the longer one, or stale bytes would end
    // up in the record image.
    SetRecordText(field, "ab");
    EXPECT_EQ(std::string(field, 5), std::string("ab\0\0\0", 5));
    const char full[3] = {'a', 'b', 'c'}; // no terminator in an image from the field
    EXPECT_EQ(RecordText(full), "abc");
}

TEST(MasterManOrig, ConversionCopiesCountsCropsAndLists)
{
    // A full old-layout record with three crops, built at the old offsets.
    Image im(274864);
    im.i32(0, 0x1234);
    im.i32(0x2CFB0, 3);                                  // npl
    // The old layout has five crop slots. The inxpl slots end at 0x2CFC8, where npgs begins, so
    // copying a sixth would bring in 2 instead of the 0 expected for inxpl[5].
    for (int slot = 0; slot < 5; ++slot) {
        im.f32(0x0004 + 4 * slot, 10.0f + slot);         // cnup1
        im.f32(0x00B8 + 4 * slot, 20.0f + slot);         // efflux
        im.i32(0x2CFB4 + 4 * slot, 100 + slot);          // inxpl
    }
    im.text(0x43108, "MAIZE");
    im.text(0x43108 + 33, "SOYBEAN");
    // Names are 33 bytes apart and this one fills its whole slot, so the conversion has to cut it
    // to 32 characters and add the terminator.
    im.text(0x43108 + 66, std::string(33, 'W'));         // no terminator
    im.i32(0x2CFC8, 2);                                  // npgs
    im.f32(0x00CC + 4 * 199, 75000.0f);                  // plden[199]
    im.i32(0x2E8CC + 8 * 1, 120).i32(0x2E8CC + 8 * 1 + 4, 2001); // pltday[1]
    im.i32(0x2D92C + 12 * 1 + 8, 2001);                  // ihday[1][2]
    im.f32(0x390C, 180.0f).f32(0x392C, 12.5f);           // ygoal, bmptil
    // Offsets are row-major with 100 floats per row: element 399 lies 1596 bytes past the start.
    // Using the last column exposes a wrong row width.
    im.f32(0x4BF0 + 4 * (100 * 3 + 99), 2.5f);           // vdoi[3][99]
    im.f32(0x29130 + 4 * (20 * 199 + 19), 9.0f);         // xmad3[199][19]
    im.i32(0x349C4, 4).i32(0x33D40, 5).i32(0x31ADC, 6);  // nappi, numtl, napp
    im.i32(0x301D0, 7).i32(0x2EF0C, 8);                  // nappf, nappm
    im.i32(0x31AD4, 9).i32(0x31AD8, 1);                  // istate, isoyb
    im.i32(0x35FA8 + 80 * 3 + 8 * 9 + 4, 1999);          // jdoi[3][9][1]
    im.i32(0x3DCA8 + 4 * (20 * 5 + 19), 44);             // jmad[5][19]
    im.i32(0x42DE8 + 4 * 10, 3);                         // Mandecomp[10]

    auto orig = std::make_unique<CMasterManOrig>();
    // The raw copy needs CMasterManOrig to be at least 274864 bytes long with its fields at the
    // offsets used above.
    std::memcpy(orig.get(), im.bytes().data(), im.size());
    auto m = std::make_unique<CMasterm>();
    // With the target filled beforehand, a field the conversion forgets to clear keeps its pattern
    // and fails the zero checks at the end.
    FillPattern(*m, 3); // the previous scenario's values
    // Set after the fill, which would otherwise overwrite it. The conversion must leave this word
    // alone, whatever the old record holds in its first word.
    m->reservedWord = 77;
    ConvertMasterManOrig(*orig, *m);

    EXPECT_EQ(m->reservedWord, 77);
    EXPECT_EQ(m->npl, 3);
    EXPECT_EQ(m->npgs, 2);
    EXPECT_FLOAT_EQ(m->cnup1[4], 14.0f);
    EXPECT_FLOAT_EQ(m->efflux[2], 22.0f);
    EXPECT_EQ(m->inxpl[3], 103);
    EXPECT_EQ(m->inxpl[5], 0);
    EXPECT_EQ(m->cnup1[5], 0.0f);
    EXPECT_STREQ(m->cropName[0], "MAIZE");
    EXPECT_STREQ(m->cropName[1], "SOYBEAN");
    EXPECT_EQ(std::string(m->cropName[2]), std::string(32, 'W'));
    EXPECT_STREQ(m->cropName[5], "");
    EXPECT_FLOAT_EQ(m->plden[199], 75000.0f);
    EXPECT_EQ(m->pltday[1][0], 120);
    EXPECT_EQ(m->pltday[1][1], 2001);
    EXPECT_EQ(m->ihday[1][2], 2001);
    EXPECT_FLOAT_EQ(m->ygoal, 180.0f);
    EXPECT_FLOAT_EQ(m->bmptil, 12.5f);
    EXPECT_FLOAT_EQ(m->vdoi[3][99], 2.5f);
    EXPECT_FLOAT_EQ(m->xmad3[199][19], 9.0f);
    EXPECT_EQ(m->nappi, 4);
    EXPECT_EQ(m->numtl, 5);
    EXPECT_EQ(m->napp, 6);
    EXPECT_EQ(m->nappf, 7);
    EXPECT_EQ(m->nappm, 8);
    EXPECT_EQ(m->istate, 9);
    EXPECT_EQ(m->isoyb, 1);
    EXPECT_EQ(m->jdoi[3][9][1], 1999);
    EXPECT_EQ(m->jmad[5][19], 44);
    EXPECT_EQ(m->Mandecomp[10], 3);
    // Fields the old layout lacks are cleared.
    EXPECT_EQ(m->numthg, 0);
    EXPECT_EQ(m->cutCount, 0);
    EXPECT_EQ(m->wsi[0], 0.0f);
    EXPECT_EQ(m->irrTriggerOption, 0);
    EXPECT_EQ(m->plform[0], 0);
}
