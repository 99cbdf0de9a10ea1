/*
 * Writes the engine parameters held in three binary images as a fixed sequence of keys and values.
 * WriteRecordKeys hands the images to a Keys object, whose Run calls one method per subject;
 * values are fetched by byte offset, and each count is checked before it is used to index a list.
 * P and M are working copies that change on the way: layers are laid out again, dates shifted,
 * irrigation dates and amounts filled in. S is only read, for percentages and shifts. The first
 * error stops the run, leaving the writer's texts incomplete.
 */
#include "export/recordkeys.h"

#include "export/paramsetwriter.h"
#include "export/storeimage.h"
#include "shared/cmasterp.h"
#include "shared/dates.h"
#include "shared/numericallayers.h"
#include "shared/strformat.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace nivor {

namespace {

constexpr int kOps = 200; // slots of every management list
constexpr int kNoLow = std::numeric_limits<int>::min(); // 0 or less: the group is left out

class Keys {
public:
    Keys(ParamSetWriter& w, StoreImage& P, StoreImage& M, const StoreImage& S) : w(w), P(P), M(M), S(S) {}

    bool Run(std::string& error);

private:
    void Fi(const char* key, const StoreImage& img, std::size_t off) { w.Float(key, img.F(off)); }
    void Ii(const char* key, const StoreImage& img, std::size_t off) { w.Int(key, img.I(off)); }
    // Writes n neighbouring 4-byte values under one key, which makes one element. With n of 0
    // nothing is written, not even an empty element.
    void Fn(const char* key, const StoreImage& img, std::size_t off, int n)
    {
        for (int k = 0; k < n; ++k)
            w.Float(key, img.F(off + 4 * k));
    }
    void In(const char* key, const StoreImage& img, std::size_t off, int n)
    {
        for (int k = 0; k < n; ++k)
            w.Int(key, img.I(off + 4 * k));
    }
    // A table [200][cols], written column by column.
    void IntColumns(const char* key, const StoreImage& img, std::size_t off, int cols)
    {
        // The image holds the table row by row, the document wants it by column. For two columns
        // at 138088, the values come from 138088, 138096 and so on for 200 rows, then from 138092,
        // 138100 and so on. All 200 rows are written, whatever the number in use.
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < kOps; ++r)
                w.Int(key, img.I(off + 4 * (r * cols + c)));
    }
    void FloatColumns(const char* key, const StoreImage& img, std::size_t off, int cols, float scale = 1.0f)
    {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < kOps; ++r)
                w.Float(key, img.F(off + 4 * (r * cols + c)) * scale);
    }
    // Guards the reads that follow: a count above hi would run past its list into other fields of
    // the image. With kNoLow as the lower limit, zero and negative counts pass and the message
    // names only the upper limit.
    bool Count(const char* name, int value, int lo, int hi, std::string& error)
    {
        if (value >= lo && value <= hi)
            return true;
        if (lo == kNoLow)
            error = StrFormat("%s is %d, more than its %d slots.", name, value, hi);
        else
            error = StrFormat("%s is %d, outside %d to %d.", name, value, lo, hi);
        return false;
    }
    // Adds a what-if shift to the first date of each of the first n pairs.
    bool ShiftDates(const char* name, std::size_t off, int n, int shift, std::string& error)
    {
        for (int k = 0; k < n; ++k) {
            // Added in 64 bits, so a sum outside the int range is found before it is stored. The
            // step of 8 bytes skips the second number of each pair: with a shift of 5, the pair
            // 120, 2 becomes 125, 2.
            const long long v = static_cast<long long>(M.I(off + 8 * k)) + shift;
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                error = StrFormat("The shift of the %s dates overflows date %d.", name, k + 1);
                return false;
            }
            M.SetI(off + 8 * k, static_cast<int>(v));
        }
        return true;
    }
    // A stored 100 means unchanged and gives the factor 1; 50 gives 0.5.
    float Pct(std::size_t sOff) const { return S.F(sOff) / 100.0f; }

    bool Climate();
    bool Soil(std::string& error);
    void Surface();
    void Pesticides(int npest);
    bool Rotation(std::string& error);
    void Nutrients();
    bool Management(std::string& error);
    bool Irrigation(std::string& error);

    // References to the caller's objects, which must live as long as this one; changes to P and M
    // are seen by the caller.
    ParamSetWriter& w;
    StoreImage& P;
    StoreImage& M;
    const StoreImage& S;
    // Set by Soil and used by Surface as the length of its horizon lists, so Soil has to run
    // first.
    int nhor = 0;
};

bool Keys::Climate()
{
    // The image has 8 rows of 12 months, but the document lists the 8 values of a month together.
    // Month 1, row 2 is entry 2 * 12 + 1 = 25, at offset 1244 + 100 = 1344.
    for (int month = 0; month < 12; ++month)
        for (int row = 0; row < 8; ++row)
            w.Float("metmod", S.F(1244 + 4 * (row * 12 + month)));
    // The values down to "h2otab" are constants that come from no image. Two calls in a row with
    // one key share an element, so "h2otab" holds 99 and 999.
    w.Float("atmp", 101.32f);
    w.Float("ft", 1.0f);
    w.Float("alph", 0.5f);
    w.Int("ipl", 0);
    w.Int("ipm", 1);
    w.Float("ewp", 1.0f);
    w.Int("jgs", 366);
    w.Int("jgs", 366);
    w.Float("h2otab", 99.0f);
    w.Float("h2otab", 999.0f);
    Fi("area", P, 4);
    Fi("elev", P, 12);
    Fi("aspect", P, 20);
    Fi("xlat", P, 8);
    Fi("slope", P, 16);
    return true;
}

bool Keys::Soil(std::string& error)
{
    nhor = P.I(3192);
    if (!Count("The number of horizons", nhor, 1, kMaxHorizons, error))
        return false;
    // Lay the numerical layers out again on the private copy only.
    CMasterp site{};
    // The start of the image is copied into a CMasterp and back, so the image must hold at least
    // that many bytes in the same layout. Copying bytes also avoids reading the buffer through a
    // pointer of another type.
    std::memcpy(&site, P.bytes.data(), sizeof site);
    float nodes[kMaxNumericalLayers] = {};
    BuildNumericalLayers(site, nodes);
    std::memcpy(P.bytes.data(), &site, sizeof site);
    // Read only after the copy back, so the count and the "delz" values below both come from the
    // image as BuildNumericalLayers left it.
    const int nn = P.I(3196);
    if (!Count("The number of numerical layers", nn, 3, kMaxNumericalLayers, error))
        return false;

    Ii("nhor", P, 3192);
    Fn("horthk", P, 24, nhor);
    Ii("nn", P, 3196);
    Fn("delz", P, 64, nn);
    // The table always has 12 rows of 8: seven values from the image, 28 bytes per horizon, and a
    // closing zero. With 4 horizons, rows 4 to 11 are all zeros, so the element keeps its 96
    // values.
    for (int h = 0; h < 12; ++h) {
        for (int j = 0; j < 7; ++j)
            w.Float("soilpp", h < nhor ? P.F(1264 + 28 * h + 4 * j) : 0.0f);
        w.Float("soilpp", 0.0f);
    }
    for (int h = 0; h < 12; ++h)
        for (int j = 0; j < 13; ++j)
            w.Float("soilhp", h < nhor ? P.F(1544 + 52 * h + 4 * j) : 0.0f);
    // A stored value that is not above zero is replaced by the fourth "soilhp" value of the same
    // horizon (1556 = 1544 + 3 * 4).
    for (int h = 0; h < nhor; ++h) {
        const float v = P.F(2064 + 4 * h);
        w.Float("clat", v > 0 ? v : P.F(1556 + 52 * h));
    }
    // Five columns of 12 horizons, column by column. Columns 0 and 1 repeat the sixth and seventh
    // "soilhp" values, column 2 is an integer turned into a float to fit the element, and column 3
    // is 2 for each horizon in use.
    for (int c = 0; c < 5; ++c) {
        for (int h = 0; h < 12; ++h) {
            float v = 0.0f;
            if (h < nhor) {
                switch (c) {
                case 0: v = P.F(1564 + 52 * h); break;
                case 1: v = P.F(1568 + 52 * h); break;
                case 2: v = static_cast<float>(P.I(3224 + 4 * h)); break;
                case 3: v = 2.0f; break;
                default: v = P.F(2104 + 4 * h); break;
                }
            }
            w.Float("soltp1", v);
        }
    }
    // Writes 3 * 12 * 11 = 396 values, of which only the first three components of used horizons
    // come from parts. For prop 0 these are shares that add up to 1: with x = 0.2 they are 0.77,
    // 0.2 and 0.03. The test comp < 3 comes before the access, because parts has just three rows.
    for (int prop = 0; prop < 3; ++prop) {
        for (int h = 0; h < 12; ++h) {
            const double x = h < nhor ? P.F(1280 + 28 * h) : 0.0;
            const double parts[3][3] = {{1.0 - x - 0.03, 10.55, 0.125}, {x, 30.74, 0.125}, {0.03, 0.09, 0.5}};
            for (int comp = 0; comp < 11; ++comp)
                w.Float("soltp2", h < nhor && comp < 3 ? static_cast<float>(parts[comp][prop]) : 0.0f);
        }
    }
    return true;
}

void Keys::Surface()
{
    Ii("icrust", P, 3204);
    Fi("crustk", P, 2144);
    Fi("ocrust", P, 2144);
    Ii("irebot", P, 3212);
    Fi("aef", P, 2152);
    Fi("rich_eps", P, 3772);
    Ii("maxiter_rich", P, 3780);
    Ii("maxcycle_rich", P, 3784);
    Fi("twl", P, 2156);
    Ii("itbl", P, 3216);
    Fi("botflx", P, 2148);
    Ii("idrain", P, 3776);
    Fi("drdep", P, 2160);
    Fi("drspac", P, 2164);
    Fi("drrad", P, 2168);
    Ii("iugflw", P, 3200);
    Fi("hydgrad", P, 3844);
    Ii("nmicp", P, 3220);
    Fi("a", P, 2172);
    Fi("b", P, 2176);
    Fn("micp", P, 2180, nhor);
    Ii("yesmac", P, 3208);
    Fi("sfct", P, 2220);
    Fi("xpresf", P, 3848);
    Fi("effwr", P, 3764);
    Fi("effwc", P, 3768);
    // Counts horizons from the top until the first whose "rp" value is zero; later ones are not
    // looked at. The values 0.1, 0.2, 0, 0.3 give 2. The test against nhor comes first and keeps
    // the read inside the used horizons.
    int nhcmp = 0;
    while (nhcmp < nhor && P.F(2228 + 24 * nhcmp) != 0.0f)
        ++nhcmp;
    w.Int("nhcmp", nhcmp);
    const char* macro[6] = {"mcpor", "rp", "wp", "pl", "agsz", "fdep"};
    // Each horizon has six floats in a row, hence the step of 24 bytes. All nhor horizons are
    // written here, not just the nhcmp counted above.
    for (int c = 0; c < 6; ++c)
        for (int h = 0; h < nhor; ++h)
            w.Float(macro[c], P.F(2224 + 4 * c + 24 * h));

    Fi("a0", P, 2464);
    Fi("aw", P, 2468);
    Fi("ac", P, 2472);
    Fi("ari", P, 2476);
    Fi("xw", P, 2480);
    Fi("fsun", P, 2484);
    Fi("coepan", P, 2488);
    Ii("ihourly", P, 3792);
    Ii("iomber", P, 3788);
    Ii("ipenflux", P, 3864);
    // Kept in its stored unit, because the formula for "ftr" needs it that way; only the written
    // "rm" is multiplied by 1000. With rm = 3 and cres = 1.32, "ftr" is exp(-0.335), about 0.715.
    const float rm = P.F(2492);
    w.Float("rm", rm * 1000.0f);
    Fi("resage", P, 2496);
    // The fallback applies to "cres" and also to "ftr", so the two written values agree.
    const float cres = P.F(2500) > 0 ? P.F(2500) : 1.32f;
    w.Float("cres", cres);
    w.Float("ftr", static_cast<float>(std::exp(-cres * 0.0127 * rm / 0.15)));
    Fi("hr", P, 2504);
    Fi("rcn", P, 2508);
    Fi("ressai", P, 3852);
    Fi("resstht", P, 3856);
    w.Float("resstmass", P.F(3860) * 1000.0f);
    Ii("nadly", P, 3264);
    Ii("nsdly", P, 3268);
    Ii("narec", P, 3272);
    Ii("nsrec", P, 3276);
    Fi("worm", P, 2512);
    for (const auto& [key, off] : {std::pair<const char*, std::size_t>{"rac", 2516}, {"rrc", 2560}}) {
        // The first value is stored as a negative power of ten: 6 becomes 1e-6, and zero or less
        // becomes 1e-7. The ten values behind it follow unchanged under the same key, giving one
        // element of 11.
        const float ph = P.F(off);
        w.Float(key, ph > 0 ? static_cast<float>(std::pow(10.0, -ph)) : 1e-7f);
        Fn(key, P, off + 4, 10);
    }
}

// Expects npest already checked as 0 to 3, since each list in the image has three 4-byte slots,
// such as "xmw" at 2604 and "xkh" at 2616. With 0 only the count itself is written.
void Keys::Pesticides(int npest)
{
    Ii("npest", P, 3316);
    for (int p = 0; p < npest; ++p)
        w.Int("ipactv", 1);
    struct Field {
        const char* key;
        std::size_t off;
        bool isInt;
    };
    // The order of the rows is the order of the keys in the document, not that of the offsets, so
    // sorting the table would change the output. isInt must match the stored type, because it
    // picks how the four bytes are read.
    static const Field fields[] = {
        {"xmw", 2604, false},     {"xkh", 2616, false},     {"ipanc", 3280, true},    {"ipcode", 3292, true},
        {"dyield", 2628, false},  {"xkow", 3820, false},    {"pbind", 3832, false},   {"thetar", 2640, false},
        {"tmpr", 2652, false},    {"ea", 2664, false},      {"en", 2676, false},      {"walkerb", 2688, false},
        {"ipdep", 3304, true},    {"vmax", 2700, false},    {"pcoeff", 2712, false},  {"ppower", 2724, false},
        {"rcoeff", 2736, false},  {"rpower", 2748, false},  {"xpka", 2760, false},    {"xpkb", 2772, false},
        {"freund", 2784, false},  {"xkoc", 2796, false},    {"catkoc", 2820, false},  {"ankoc", 2808, false},
        {"refph", 2832, false},   {"f", 2844, false},       {"rk2", 2856, false},     {"rdif", 2868, false},
        {"halff", 2880, false},   {"halffp", 2892, false},  {"halffb", 2904, false},  {"halfr", 2916, false},
        {"halfrp", 2928, false},  {"halfrb", 2940, false},  {"halfssa", 3796, false}, {"halfssv", 3808, false},
        {"halfssp", 2988, false}, {"halfssb", 3000, false}, {"halfsa", 2952, false},  {"halfsn", 2964, false},
        {"halfsb", 2976, false},  {"halfbd", 3012, false},
    };
    for (const Field& f : fields) {
        if (f.isInt)
            In(f.key, P, f.off, npest);
        else
            Fn(f.key, P, f.off, npest);
    }
}

bool Keys::Rotation(std::string& error)
{
    const int npl = M.I(131640);
    if (!Count("The number of crops", npl, 0, 10, error))
        return false;
    Ii("npl", M, 131640);
    // Crops are numbered from 1 in list order, except that an entry of 9999 gets 0 and uses up no
    // number: 12, 9999, 30 gives 1, 0, 2. "inxpl" then writes the entries as stored.
    int running = 0;
    for (int k = 0; k < npl; ++k)
        w.Int("ngpl", M.I(131644 + 4 * k) == 9999 ? 0 : ++running);
    In("inxpl", M, 131644, npl);
    for (int k = 0; k < npl; ++k)
        w.Float("cnup1", M.F(4 + 4 * k) * 1000.0f);
    // Multiplied by the crop's "clbase" value at 124: a stored 5 with a "clbase" of 2 gives 5 *
    // 0.001 * 2 = 0.01.
    for (int k = 0; k < npl; ++k)
        w.Float("convla", M.F(84 + 4 * k) * 0.001f * M.F(124 + 4 * k));
    Fn("alpha", M, 44, npl);
    Fn("clbase", M, 124, npl);
    Fn("sla3", M, 164, npl);
    Fn("sla4", M, 204, npl);
    Fn("rdx", M, 244, npl);
    Fn("rst", M, 284, npl);
    Fn("sufndx", M, 324, npl);
    Fn("efflux", M, 364, npl);
    Fn("wsi", M, 232456, npl);
    return true;
}

// Single values and short lists copied unchanged. The keys do not follow the offsets everywhere:
// "r43" and "r53" are fetched from 4108 and 4104 in between the others.
void Keys::Nutrients()
{
    Fi("r14", P, 3048);
    Fi("r23", P, 3052);
    Fi("r34", P, 3056);
    Fi("r43", P, 4108);
    Fi("r45", P, 3060);
    Fi("r53", P, 4104);
    Fi("o2lim", P, 3064);
    Fi("effmax", P, 3068);
    Fi("effni", P, 3072);
    Fi("effden", P, 3076);
    Fi("denc", P, 3080);
    Fn("rpop", P, 3084, 3);
    Fi("adcay", P, 3096);
    Fi("anit", P, 3100);
    Fi("adenit", P, 3104);
    Fi("aurea", P, 3108);
    Fi("methane", P, 3928);
    Fi("nitfrn2o", P, 3924);
    Fn("adcayv", P, 3112, 5);
    Fn("adeath", P, 3132, 3);
    Fn("xkp", P, 3144, 3);
    Fn("cn", P, 3156, 9);
}

// Each group starts with its count, and its lists follow only when that is above zero. Within a
// group the lists are cut to the count, while the tables written by column always have 200 rows.
bool Keys::Management(std::string& error)
{
    const int npgs = M.I(131684);
    if (!Count("The number of plantings", npgs, kNoLow, kOps, error))
        return false;
    Ii("npgs", M, 131684);
    if (npgs > 0) {
        In("npr", M, 131688, npgs);
        Fn("rowsp", M, 1204, npgs);
        In("layndx", M, 132488, npgs);
        IntColumns("pltday", M, 138088, 2);
        // The two keys alternate, so every planting gets its own "plden" and "plform" element. Two
        // separate loops would merge them into one element each.
        for (int k = 0; k < npgs; ++k) {
            w.Float("plden", M.F(404 + 4 * k) * 0.001f);
            w.Int("plform", M.I(227652 + 4 * k));
        }
        In("ihtype", M, 133288, npgs);
        Fn("hstage", M, 2004, npgs);
        In("ihch", M, 137288, npgs);
        Fn("hperc", M, 2804, npgs);
        IntColumns("ihday", M, 134088, 3);
        Fn("stubht", M, 4404, npgs);
        Fn("hrveff", M, 3604, npgs);
        In("iharv", M, 136488, npgs);
    }

    const int nappm = M.I(139688);
    if (!Count("The number of manure applications", nappm, kNoLow, kOps, error))
        return false;
    Ii("nappm", M, 139688);
    if (nappm > 0) {
        In("impl", M, 143692, nappm);
        In("iwmanr", M, 139692, nappm);
        In("immeth", M, 142092, nappm);
        In("imtype", M, 142892, nappm);
        Fn("cnbed", M, 7604, nappm);
        Fn("cnmanr", M, 9204, nappm);
        Fn("fcmanr", M, 8404, nappm);
        Fn("Mantpper", M, 243524, nappm);
        Fn("Manweipper", M, 244324, nappm);
        Fn("Manweopper", M, 245124, nappm);
        Fn("Manwcper", M, 245924, nappm);
        In("Mandecomp", M, 249404, nappm);
        // Has to come before "imoff" is written, because the table is read from M. The shift stays
        // in M, so a second run over the same image would add it again.
        if (!ShiftDates("manure", 140492, nappm, S.I(1232), error))
            return false;
        IntColumns("imoff", M, 140492, 2);
        // The stored amount times a percentage from S: 50 at 120 percent is written as 60. The two
        // amounts below have percentages of their own.
        for (int k = 0; k < nappm; ++k)
            w.Float("amnh4", S.F(1204) * M.F(5204 + 4 * k) / 100.0f);
        for (int k = 0; k < nappm; ++k)
            w.Float("amow", S.F(1200) * M.F(6004 + 4 * k) / 100.0f);
        for (int k = 0; k < nappm; ++k)
            w.Float("ambed", S.F(1208) * M.F(6804 + 4 * k) / 100.0f);
        static const float kBeddingCn[14] = {19, 20, 18, 16, 18, 14, 11, 11, 12, 9, 16, 12, 24, 24};
        for (float v : kBeddingCn)
            w.Float("amcn", v);
        // The fifteenth "amcn" value, after the 14 fixed ones, is the "cnbed" value of an
        // application of type 15. If several have that type the last one counts; if none has it, 0
        // is written.
        float last = 0.0f;
        for (int k = 0; k < nappm; ++k)
            if (M.I(142892 + 4 * k) == 15)
                last = M.F(7604 + 4 * k);
        w.Float("amcn", last);
    }

    const int nappf = M.I(144492);
    if (!Count("The number of fertiliser applications", nappf, kNoLow, kOps, error))
        return false;
    Ii("nappf", M, 144492);
    if (nappf > 0) {
        In("ifpl", M, 150096, nappf);
        In("iwfert", M, 146896, nappf);
        In("ifmeth", M, 146096, nappf);
        In("ibmpap", M, 147696, nappf);
        In("ibmpmd", M, 148496, nappf);
        In("idsplt", M, 149296, nappf);
        Fn("spltst", M, 12404, nappf);
        Fn("spltap", M, 13204, nappf);
        Fn("Fertp", M, 239524, nappf);
        if (!ShiftDates("fertiliser", 144496, nappf, S.I(1224), error))
            return false;
        IntColumns("ifoff", M, 144496, 2);
        for (int k = 0; k < nappf; ++k)
            w.Float("fno3in", S.F(1188) * M.F(10804 + 4 * k) / 100.0f);
        for (int k = 0; k < nappf; ++k)
            w.Float("fnh4in", S.F(1184) * M.F(10004 + 4 * k) / 100.0f);
        for (int k = 0; k < nappf; ++k)
            w.Float("furein", S.F(1192) * M.F(11604 + 4 * k) / 100.0f);
    }

    // These single values belong to no list and are written even when no application exists.
    Ii("istate", M, 150896);
    Fi("ygoal", M, 14004);
    Fi("omadj", M, 14008);
    Fi("usamdp", M, 14012);
    Ii("isoyb", M, 150900);
    Fi("umiscc", M, 14016);
    Fi("soyyld", M, 14020);
    Fi("fmc", M, 14024);
    Fi("ygsf", M, 14028);
    Fi("bmpirr", M, 14032);
    Fi("bmptil", M, 14036);

    const int napp = M.I(150904);
    if (!Count("The number of pesticide applications", napp, kNoLow, kOps, error))
        return false;
    Ii("napp", M, 150904);
    if (napp > 0) {
        In("ippl", M, 154908, napp);
        In("iapp", M, 150908, napp);
        In("iwpest", M, 153308, napp);
        In("ipmeth", M, 154108, napp);
        Fn("pdr", M, 14840, napp);
        if (!ShiftDates("pesticide", 151708, napp, S.I(1236), error))
            return false;
        IntColumns("ipoff", M, 151708, 2);
        for (int k = 0; k < napp; ++k) {
            const int which = M.I(150908 + 4 * k);
            const float amount = M.F(14040 + 4 * k);
            // Numbers 1 to 3 choose the percentage at 1212, 1216 or 1220: number 2 with an amount
            // of 80 and 50 percent gives 40. Any other number leaves the amount as stored and
            // keeps the offset inside those three.
            w.Float("app", which >= 1 && which <= 3 ? amount * S.F(1212 + 4 * (which - 1)) / 100.0f : amount);
        }
    }

    const int numtl = M.I(159708);
    if (!Count("The number of tillage operations", numtl, kNoLow, kOps, error))
        return false;
    Ii("numtl", M, 159708);
    if (numtl > 0) {
        In("itpl", M, 159712, numtl);
        In("iwtill", M, 158908, numtl);
        In("imp", M, 155708, numtl);
        Fn("udepth", M, 16440, numtl);
        Fn("tndx", M, 15640, numtl);
        In("itl", M, 156508, numtl);
        Fn("PManureMixCoeff", M, 266212, numtl);
        if (!ShiftDates("tillage", 157308, numtl, S.I(1240), error))
            return false;
        IntColumns("itoff", M, 157308, 2);
    }

    const int numthg = M.I(221648);
    if (!Count("The number of head gate settings", numthg, kNoLow, kOps, error))
        return false;
    // Unlike in the other groups, the count itself is also left out when there are no settings.
    if (numthg > 0) {
        Ii("numthg", M, 221648);
        In("thgdepth", M, 225652, numthg);
        IntColumns("thgoff", M, 221652, 2);
    }
    return Irrigation(error);
}

bool Keys::Irrigation(std::string& error)
{
    const int nappi = M.I(162912);
    if (!Count("The number of irrigations", nappi, kNoLow, kOps, error))
        return false;
    Ii("nappi", M, 162912);
    Ii("depletedepth", M, 232452);
    if (nappi > 0) {
        In("iipl", M, 161312, nappi);
        In("irrtyp", M, 163716, nappi);
        In("itoi", M, 162112, nappi);
        In("idoi", M, 160512, nappi);
        In("irigdb", M, 216516, nappi);
        In("irigmb", M, 217316, nappi);
        In("irigyb", M, 218116, nappi);
        In("irigde", M, 218916, nappi);
        In("irigme", M, 219716, nappi);
        In("irigye", M, 220516, nappi);
        In("ndairr", M, 162916, nappi);
        Fn("doimax", M, 17240, nappi);
        Fn("rrate", M, 130840, nappi);
        for (int k = 0; k < nappi; ++k) {
            // The shifted interval is written but not stored; M keeps the unshifted one, which the
            // schedule below reads.
            const long long v = static_cast<long long>(M.I(164516 + 4 * k)) + S.I(1228);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                error = StrFormat("The irrigation interval %d overflows with its shift.", k + 1);
                return false;
            }
            w.Int("irrint", static_cast<int>(v));
        }
        for (int k = 0; k < nappi; ++k) {
            const int b = JulianDayNumber(M.I(216516 + 4 * k), M.I(217316 + 4 * k), M.I(218116 + 4 * k));
            const int e = JulianDayNumber(M.I(218916 + 4 * k), M.I(219716 + 4 * k), M.I(220516 + 4 * k));
            // A negative day number means that day, month and year do not form a date. Stopping
            // here keeps it out of the schedule.
            if (b < 0 || e < 0) {
                error = StrFormat("Irrigation %d: its begin or end is not a date.", k + 1);
                return false;
            }
            int dates[10] = {};
            const int n = IrrigationSchedule(b, e, M.I(164516 + 4 * k), dates);
            // Each irrigation has ten pairs of 8 bytes, and only the first number of a pair is
            // set. Pairs after the n-th keep what the image held, and "jdoi" writes them too.
            for (int j = 0; j < n; ++j)
                M.SetI(168516 + 80 * k + 8 * j, dates[j]);
            // Stored before "noirr" is written, and read again further down as the end of the
            // varying amounts.
            M.SetI(166916 + 4 * k, n);
        }
        In("noirr", M, 166916, nappi);
        // The row runs fastest, then the date, then the half of the pair, which gives 2 * 10 * 200
        // = 4000 values in one element.
        for (int c = 0; c < 2; ++c)
            for (int ev = 0; ev < 10; ++ev)
                for (int r = 0; r < kOps; ++r)
                    w.Int("jdoi", M.I(168516 + 80 * r + 8 * ev + 4 * c));
        In("nmad", M, 167716, nappi);
        IntColumns("jmad", M, 200516, 20);
        FloatColumns("xmad", M, 114840, 20);
        for (int k = 0; k < nappi; ++k)
            w.Float("fdoi", S.F(1196) * M.F(18040 + 4 * k) / 100.0f);
        In("nvdoi", M, 166116, nappi);
        // Carries the amount in slot v forward to the remaining dates. With v = 2 and 5 dates,
        // slots 3 and 4 take the amount of slot 2. When no date follows v there is nothing to
        // fill, and v is not checked either.
        for (int k = 0; k < nappi; ++k) {
            const int v = M.I(166116 + 4 * k);
            const int c = M.I(166916 + 4 * k);
            if (v + 1 > c - 1)
                continue;
            if (v < 0 || v > 99) {
                error = StrFormat("Irrigation %d: the varying amount starts at %d, outside 0 to 99.", k + 1, v);
                return false;
            }
            const float amount = M.F(18840 + 400 * k + 4 * v);
            for (int j = v + 1; j <= c - 1; ++j)
                M.SetF(18840 + 400 * k + 4 * j, amount);
        }
        // Written after the fill above, so the carried amounts are included. The percentage is the
        // one used for "fdoi".
        FloatColumns("vdoi", M, 18840, 100, Pct(1196));
        In("nku", M, 165316, nappi);
        IntColumns("jku", M, 184516, 20);
        FloatColumns("xku", M, 98840, 20);
    }
    // Written whether or not there are irrigations: one element of 800 values, the last of the
    // sequence.
    for (int i = 0; i < 800; ++i)
        w.Int("ique", -1);
    return true;
}

// The order of the calls is the order of the keys in the document. Soil must also precede Surface,
// which needs nhor, and the pesticide count is checked here because Pesticides cannot report an
// error.
bool Keys::Run(std::string& error)
{
    Climate();
    if (!Soil(error))
        return false;
    Surface();
    const int npest = P.I(3316);
    if (!Count("The number of pesticides", npest, 0, 3, error))
        return false;
    Pesticides(npest);
    if (!Rotation(error))
        return false;
    Nutrients();
    return Management(error);
}

} // namespace

// Steps from begin by interval while the next date is not after end, for at most ten dates, so the
// array needs ten slots. Begin 100, end 120 and interval 7 give 100, 107 and 114. The first date
// is stored before any test, so there is one even when end lies before begin; an interval of 0
// with begin not after end gives begin ten times.
int IrrigationSchedule(int begin, int end, int interval, int* dates)
{
    int n = 0;
    long long date = begin;
    while (true) {
        dates[n++] = static_cast<int>(date);
        if (date > static_cast<long long>(end) - interval || n == 10)
            break;
        date += interval;
    }
    return n;
}

// P and M are changed in place, so each call needs freshly loaded images. After false, the text
// collected in the writer is incomplete and error tells why.
bool WriteRecordKeys(ParamSetWriter& w, StoreImage& P, StoreImage& M, const StoreImage& S, std::string& error)
{
    return Keys(w, P, M, S).Run(error);
}

} // namespace nivor
