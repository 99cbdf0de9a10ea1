/*
 * Turns the stored soil profile into the per-layer keys of a parameter set. WriteLayerParams
 * checks the counts, reads three images and spreads values stored per horizon over the numerical
 * layers through one shared Tables object. The layout comes first, as spans, horizons and then
 * slices, because the later steps look up a layer's horizon there. Geometry and initial state are
 * written next, pools and nutrients last. The steps for the pools depend on their order: one
 * scales the initial-state image in place, and another overwrites entries of an earlier one.
 */
#include "export/layerkeys.h"

#include "export/paramsetwriter.h"
#include "export/storeimage.h"
#include "shared/checkednumbers.h"
#include "shared/strformat.h"

#include <cmath>
#include <memory>

namespace nivor {

namespace {

constexpr int kSlots = 300;     // numerical layers
constexpr int kMaxSlices = 3000; // 1-cm depth slices

// Indexed by 0-based layer, except layersOf (by horizon) and slice (by cm of depth). Slots past
// the last layer stay zero, which the keys written for all 300 slots rely on. tl is a layer's
// thickness in whole cm, tlt the depth of its bottom.
struct Tables {
    int tl[kSlots] = {};
    int tlt[kSlots] = {};
    float zn[kSlots] = {};
    int horizonOf[kSlots] = {};
    int layersOf[12] = {};
    int slice[kMaxSlices] = {};
    float fracom[kSlots] = {};
    // Column 0 comes from the stored ph, 1 to 11 are stored values times bulk density over water,
    // 12 to 14 hold up to three pesticides.
    float cc[kSlots][15] = {};
    float xnu[kSlots][20] = {};
    float bd[kSlots] = {};
};

// How the stored profile is cut: layers, horizons and their bottoms (cm).
struct Layering {
    int nn = 0;
    int horizons = 0;
    int pesticides = 0;
    int bottoms[10] = {};
    int depth = 0; // bottom of the last horizon (cm), the number of slices
};

bool ToSlices(double v, int& out, const char* what, int k, std::string& error)
{
    if (CheckedFloatToInt(v, out, 0, kMaxSlices))
        return true;
    error = StrFormat("The %s of layer %d is not a depth of 0 to %d cm.", what, k + 1, kMaxSlices);
    return false;
}

// Layer spans and node depths; empty, or why the stored layering cannot be used.
std::string SpanLayers(const StoreImage& P, int nn, Tables& t)
{
    auto delz = [&](int k) { return P.F(64 + 4 * k); };
    std::string error;
    t.zn[0] = 0.5f;
    t.tl[0] = 1;
    t.tlt[0] = 1;
    for (int k = 1; k < nn; ++k) {
        t.zn[k] = t.zn[k - 1] + delz(k - 1);
        // An inner layer reaches halfway to the nodes on both sides; the last one takes delz(nn -
        // 3), which is why nn must be at least 3. With distances of 1 and 3 around layer 1, its
        // span is 2, its node lies at 1.5 and its bottom at 3.
        const float span = k < nn - 1 ? (delz(k - 1) + delz(k)) * 0.5f : delz(nn - 3);
        if (!ToSlices(span, t.tl[k], "span", k, error))
            return error;
        t.tlt[k] = t.tlt[k - 1] + t.tl[k];
        // Checked after each layer, so the sum cannot overflow and SliceDepth stays within slice.
        if (t.tlt[k] > kMaxSlices)
            return StrFormat("The layers reach %d cm, deeper than %d slices.", t.tlt[k], kMaxSlices);
    }
    return {};
}

// The horizon of each layer, and the number of layers of each horizon.
std::string AssignHorizons(const StoreImage& P, Layering& g, Tables& t)
{
    std::string error;
    for (int h = 0; h < g.horizons; ++h)
        if (!ToSlices(P.F(24 + 4 * h), g.bottoms[h], "horizon bottom", h, error))
            return StrFormat("The bottom of horizon %d is not a depth of 0 to %d cm.", h + 1, kMaxSlices);
    // Walks down the layers: one belongs to horizon h while its bottom is no deeper than the
    // horizon's, and j holds the first layer not yet placed. With horizon bottoms 2 and 4 and
    // layers ending at 1, 2, 3 and 5, horizon 0 takes layers 0 and 1, and horizon 1 takes layer 2.
    int j = 0, s = 0;
    for (int h = 0; h < g.horizons; ++h) {
        if (j >= g.nn)
            continue;
        int k = j;
        while (k < g.nn && t.tlt[k] <= g.bottoms[h]) {
            t.horizonOf[k] = h;
            ++t.layersOf[h];
            ++k;
        }
        if (k < g.nn)
            j = s = k;
        else
            j = s;
    }
    // In that example j has stopped at layer 3, which ends below the last bottom. It joins the
    // last horizon, so the counts are 2 and 2.
    t.horizonOf[j] = g.horizons - 1;
    ++t.layersOf[g.horizons - 1];
    g.depth = g.bottoms[g.horizons - 1];
    return {};
}

// Repeats each layer's index once per cm of its span: spans of 1, 2 and 1 give 0, 1, 1, 2.
void SliceDepth(int nn, Tables& t)
{
    int pos = 0;
    for (int k = 0; k < nn; ++k)
        for (int n = 0; n < t.tl[k]; ++n)
            t.slice[pos++] = k;
}

// Horizons, slices and layers, with the bulk density of each layer.
void WriteGeometry(const Layering& g, const StoreImage& P, Tables& t, ParamSetWriter& w)
{
    const int nn = g.nn, T = g.depth;
    w.Int("nslt", T);
    w.Int("nnt", T);
    w.Int("nhz", g.horizons);
    for (int h = 0; h < g.horizons; ++h)
        w.Float("dhb", P.F(24 + 4 * h));
    for (int h = 0; h < g.horizons; ++h)
        w.Int("nsl", g.bottoms[h]);
    for (int n = 1; n <= T; ++n)
        w.Float("dsl", static_cast<float>(n));
    // Layer and horizon indexes are 0-based in the tables and written 1-based.
    for (int n = 0; n < T; ++n)
        w.Int("ndxt2n", t.slice[n] + 1);
    for (int h = 0; h < g.horizons; ++h)
        w.Int("ndxh2n", t.layersOf[h]);
    for (int h = 0; h < g.horizons; ++h)
        w.Float("bdh", P.F(1272 + 28 * h));
    w.IntArray("tl", t.tl, nn);
    w.IntArray("tlt", t.tlt, nn);
    w.FloatArray("zn", t.zn, nn);
    for (int k = 0; k < nn; ++k)
        w.Int("ndxn2h", t.horizonOf[k] + 1);
    for (int k = 0; k < nn; ++k)
        w.Int("ndxn2t", t.tl[k]);
    // Kept in the table because WritePools needs it for rpool, so WriteGeometry has to run before
    // it.
    for (int k = 0; k < nn; ++k)
        t.bd[k] = P.F(1272 + 28 * t.horizonOf[k]);
    w.FloatArray("bd", t.bd, nn);
}

// Soil properties, the run's switches and the initial water, temperature and
// chemistry of every layer.
void WriteInitialState(const Layering& g, const StoreImage& P, const StoreImage& I, const StoreImage& O,
                       const Tables& t, ParamSetWriter& w)
{
    const int nn = g.nn;
    auto hz = [&](int k) { return t.horizonOf[k]; };
    // Each layer writes its horizon's value: for qno3, a layer with horizon index 2 reads offset
    // 444 + 32 * 2 = 508.
    auto perLayerF = [&](const char* key, std::size_t base, std::size_t stride) {
        for (int k = 0; k < nn; ++k)
            w.Float(key, I.F(base + stride * hz(k)));
    };
    for (int k = 0; k < nn; ++k)
        w.Float("rop", P.F(1268 + 28 * hz(k)));
    for (int k = 0; k < nn; ++k)
        w.Float("xmp", P.F(2224 + 24 * hz(k)));
    perLayerF("qno3", 444, 32);
    for (int k = 0; k < nn; ++k)
        w.Float("fpw", 59.0f);
    w.Int("nostar", O.I(196) == 0 ? 1 : 0);
    w.Int("ibrkth", O.I(188));
    w.Int("imagic", O.I(192));
    w.Int("ichem", O.I(196));
    for (int n = 0; n < 12; ++n)
        w.Int("nuteq", O.I(204 + 4 * n));
    w.Int("iphos", O.I(256));
    perLayerF("h", 4, 4);
    perLayerF("theta", 44, 4);
    perLayerF("t", 84, 4);
    w.IntPair("iwtype", I.I(1620), I.I(1496));
    perLayerF("ph", 124, 4);
    for (int k = 0; k < nn; ++k) {
        const float v = I.F(164 + 4 * hz(k));
        w.Float("ppco2", v == 0.0f ? 0.0003f : v);
    }
    perLayerF("cec", 204, 4);
    perLayerF("eca", 244, 4);
    perLayerF("ena", 284, 4);
    perLayerF("emg", 324, 4);
    perLayerF("enh4", 364, 4);
    perLayerF("eal", 404, 4);
    perLayerF("xtract", 764, 4);
    for (int k = 0; k < nn; ++k)
        w.Float("stren", 0.01f);
    // All 300 slots are written; those past the last layer have horizon index 0 and so repeat the
    // first horizon's values.
    for (int c = 0; c < 3; ++c)
        for (int slot = 0; slot < kSlots; ++slot)
            w.Int("scl", I.I(1500 + 12 * hz(slot) + 4 * c));
}

// Bulk density / initial water content of each horizon (0 where the water is 0).
void BulkOverWater(const Layering& g, const StoreImage& P, const StoreImage& I, float (&r)[10],
                   std::vector<std::string>& warnings)
{
    // r is left untouched where the water is 0, so the caller must pass it zeroed. A bulk density
    // of 1.5 over a water content of 0.3 gives 5.
    for (int h = 0; h < g.horizons; ++h) {
        const float theta = I.F(44 + 4 * h);
        if (theta == 0.0f)
            warnings.push_back(StrFormat(
                "Horizon %d has an initial water content of 0: the values divided by it are written as 0.", h + 1));
        else
            r[h] = P.F(1272 + 28 * h) / theta;
    }
}

// Must run before ScaleNutrients: columns 8, 9 and 11 read values which that step multiplies by r,
// and they would be scaled twice.
void FillPools(const Layering& g, const StoreImage& I, const float (&r)[10], Tables& t)
{
    for (int k = 0; k < g.nn; ++k) {
        const int h = t.horizonOf[k];
        float* cc = t.cc[k];
        cc[0] = static_cast<float>(std::pow(10.0, -static_cast<double>(I.F(124 + 4 * h))));
        for (int n = 0; n < 7; ++n)
            cc[1 + n] = r[h] * I.F(444 + 32 * h + 4 * n);
        cc[8] = r[h] * I.F(844 + 56 * h);
        cc[9] = r[h] * I.F(848 + 56 * h);
        cc[10] = r[h] * I.F(444 + 32 * h + 28);
        cc[11] = r[h] * I.F(840 + 56 * h);
        for (int p = 0; p < g.pesticides; ++p)
            cc[12 + p] = I.F(1376 + 12 * h + 4 * p);
    }
}

// The four scaled nutrient values, in the private copy of the image.
void ScaleNutrients(const Layering& g, const float (&r)[10], StoreImage& I)
{
    // Loops over horizons, not layers, because layers share a horizon's values and would multiply
    // them repeatedly. FillNutrients picks the results up as columns 9 to 12.
    for (int h = 0; h < g.horizons; ++h)
        for (int n = 0; n < 4; ++n)
            I.SetF(840 + 56 * h + 4 * n, I.F(840 + 56 * h + 4 * n) * r[h]);
}

// Must follow FillPools, because it replaces the pesticide columns filled there wherever kd is
// above 0.
void SorbPesticides(const Layering& g, const StoreImage& P, const StoreImage& I, Tables& t)
{
    for (int k = 0; k < g.nn; ++k) {
        const int h = t.horizonOf[k];
        const std::size_t b = 56 * h;
        // 1.72414 is 1 / 0.58, the usual ratio of organic matter to carbon; the 0.58 in kd
        // converts back.
        const float sh = 1.72414f * (I.F(828 + b) / P.F(3084) + I.F(832 + b) / P.F(3088) + I.F(836 + b) / P.F(3092))
                         + 1.72414f * (I.F(812 + b) + I.F(816 + b) + I.F(820 + b));
        t.fracom[k] = sh / 1000000.0f;
        const float theta = I.F(44 + 4 * h);
        const float bdh = P.F(1272 + 28 * h);
        for (int p = 0; p < g.pesticides; ++p) {
            // With fracom 0.02 and a coefficient of 100, kd is 1.16. At theta 0.25 and bulk
            // density 1.45 the divisor is 0.2, so a stored 1 becomes 5.
            const float kd = t.fracom[k] * 0.58f * P.F(2796 + 4 * p);
            if (kd > 0)
                t.cc[k][12 + p] = theta == 0.0f ? 0.0f : I.F(1376 + 12 * h + 4 * p) / (kd * theta / bdh);
        }
    }
}

// Fills 14 of the 20 columns; the others keep their zeros.
void FillNutrients(const Layering& g, const StoreImage& I, Tables& t)
{
    for (int k = 0; k < g.nn; ++k)
        for (int c = 0; c < 14; ++c)
            t.xnu[k][c] = I.F(804 + 56 * t.horizonOf[k] + 4 * c);
}

// Organic fraction, pools and nutrients of every slot, and the residue cores.
void WritePools(const Layering& g, const StoreImage& I, const Tables& t, ParamSetWriter& w)
{
    w.FloatArray("fracom", t.fracom, g.nn);
    for (int pool = 0; pool < 15; ++pool)
        for (int slot = 0; slot < kSlots; ++slot)
            w.Float("cc", t.cc[slot][pool]);
    for (int c = 0; c < 20; ++c)
        for (int slot = 0; slot < kSlots; ++slot)
            w.Float("xnu", t.xnu[slot][c]);
    // A value of 1000 in a 10 cm layer of bulk density 1.5 gives 1000 * 10 * 1.5 / 1000000 =
    // 0.015.
    for (int c = 0; c < 2; ++c)
        for (int slot = 0; slot < kSlots; ++slot)
            w.Float("rpool", t.tl[slot] == 0 ? 0.0f
                                               : t.xnu[slot][c] * static_cast<float>(t.tl[slot]) * t.bd[slot] / 1000000.0f);
    for (int p = 0; p < g.pesticides; ++p)
        w.Float("cores", I.F(1364 + 4 * p));
}

} // namespace

// Bad counts, images or layerings are refused before the first key is written, so the writer is
// then unchanged. Errors of the writer itself are checked once, at the end.
LayerKeysResult WriteLayerParams(int horizons, int pesticides, ParamSetWriter& w, const std::string& directory)
{
    LayerKeysResult result;
    auto fail = [&](const std::string& e) {
        result.ok = false;
        result.error = e;
        return result;
    };
    if (horizons < 1 || horizons > 10)
        return fail(StrFormat("The number of horizons is %d, outside 1 to 10.", horizons));
    // Three pesticides fill the last columns of cc, 12 to 14.
    if (pesticides < 0 || pesticides > 3)
        return fail(StrFormat("The number of pesticides is %d, outside 0 to 3.", pesticides));
    StoreImage P, I, O;
    std::string error;
    if (!ReadStoreImage(directory, 0, P, error) || !ReadStoreImage(directory, 1, I, error)
        || !ReadStoreImage(directory, 3, O, error))
        return fail(error);

    Layering g;
    g.horizons = horizons;
    g.pesticides = pesticides;
    g.nn = P.I(3196);
    if (g.nn < 3 || g.nn > kSlots)
        return fail(StrFormat("The stored number of numerical layers is %d, outside 3 to %d.", g.nn, kSlots));
    auto t = std::make_unique<Tables>();
    error = SpanLayers(P, g.nn, *t);
    if (error.empty())
        error = AssignHorizons(P, g, *t);
    if (!error.empty())
        return fail(error);
    SliceDepth(g.nn, *t);

    WriteGeometry(g, P, *t, w);
    WriteInitialState(g, P, I, O, *t, w);

    float r[10] = {};
    BulkOverWater(g, P, I, r, result.warnings);
    FillPools(g, I, r, *t);
    ScaleNutrients(g, r, I);
    SorbPesticides(g, P, I, *t);
    FillNutrients(g, I, *t);
    WritePools(g, I, *t, w);
    if (w.Failed())
        return fail(w.Error());
    return result;
}

} // namespace nivor
