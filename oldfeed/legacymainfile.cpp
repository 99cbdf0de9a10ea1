/*
 * Reads the legacy main text from front to back into two records, p for site, soil and pesticide
 * properties and m for crops, management and irrigation. ReadLegacyMainFile clears both and then
 * calls the section readers in file order; each goes on from where the one before it stopped, so a
 * reader that takes one value too few or too many upsets those after it. Later sections also use
 * earlier results, such as the horizon count and the hydraulic values. Counts are checked against
 * the capacities below before they bound a loop. A failure ends the read with the records partly
 * filled, so callers use them only after success.
 */
#include "oldfeed/legacymainfile.h"

#include "oldfeed/ccleanpestdata.h"
#include "oldfeed/legacytext.h"
#include "oldfeed/texturedefaults.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/dates.h"
#include "shared/recordutil.h"
#include "shared/strformat.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace oldfeed {
namespace {

// Capacities of the records that the counts of the file must respect.
constexpr int kMaxHorizons = 10;
constexpr int kMaxLayers = 300;
constexpr int kMaxPesticides = 3;
constexpr int kMaxCrops = 10;
constexpr int kMaxOperations = 200;
constexpr int kMaxHeadGateChanges = 500;
constexpr int kMaxFixedDates = 10;
// ReadFreePairs takes arrays of exactly 20 entries, so this limit and its parameter types have to
// change together.
constexpr int kMaxPairs = 20;
constexpr int kMaxAmounts = 100;
constexpr int kMaxLimitRows = 100;

// Timing code of an operation given by a calendar date.
constexpr int kCalendarTiming = 5;
// Year stored with an operation given as days from a crop event.
constexpr int kRelativeTimingYear = 1990;

// Two-digit years of the legacy files mean 19xx.
int FullYear(int year)
{
    // The rule covers any number below 1900, not just two digits: 95 gives 1995 and 103 gives
    // 2003, while 2004 stays as it is.
    return year < 1900 ? year + 1900 : year;
}

// Day of year of a calendar date; a value that is no date fails, so that no
// image holds a date made of garbage.
int CheckedDayOfYear(const LegacyText& text, int line, int day, int month, int year)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 9999)
        text.Fail(line, nivor::StrFormat("%d %d %d is not a date (day, month, year)", day, month, year));
    return DayOfYear(day, month, year);
}

// Reads values either from the tokens of one line or free-format.
struct LineSource {
    // Both members are references to the caller's objects. A date read through this source
    // therefore moves the caller's own tokens on, and the caller's next k.Int() gets the value
    // after the date.
    LegacyText& text;
    Tokens& tokens;
    int Int() { return tokens.Int(); }
    float Float() { return tokens.Float(); }
    int Line() const { return text.LineNumber(); }
};

// Offers the same calls as LineSource so that the date templates work with either. Failures take
// their line from FreeLine here, not from LineNumber.
struct FreeSource {
    LegacyText& text;
    int Int() { return text.FreeInt(); }
    float Float() { return text.FreeFloat(); }
    int Line() const { return text.FreeLine(); }
};

// A calendar date (day, month, year with the two-digit rule) into a
// (day of year, year) pair.
template <typename Source>
void ReadCalendarDate(Source& src, int32_t (&date)[2])
{
    // The three values go into locals one by one because the order in which function arguments are
    // evaluated is not fixed, and the day comes first in the file. The values 15 3 95 are stored
    // as day 74 of 1995.
    const int day = src.Int();
    const int month = src.Int();
    const int year = FullYear(src.Int());
    date[0] = CheckedDayOfYear(src.text, src.Line(), day, month, year);
    date[1] = year;
}

// n (key, value) pairs of an irrigation rule's timing or amount list, as
// free-format values.
void ReadFreePairs(LegacyText& t, int n, int32_t (&keys)[20], float (&values)[20])
{
    // The caller has to check n against the 20 entries first; nothing here stops a larger one.
    for (int j = 0; j < n; ++j) {
        keys[j] = t.FreeInt();
        values[j] = t.FreeFloat();
    }
}

// The date of a management operation: timing code 5 gives a calendar date,
// any other code one number of days from the timing event.
template <typename Source>
void ReadOperationDate(Source& src, int timingCode, int32_t (&date)[2])
{
    // The two forms differ in length, three values against one, so the timing code must be known
    // before the date is read. Code 5 with 15 3 95 stores {74, 1995}; code 2 with 10 stores {10,
    // 1990}.
    if (timingCode == kCalendarTiming) {
        ReadCalendarDate(src, date);
    } else {
        date[0] = src.Int();
        date[1] = kRelativeTimingYear;
    }
}

void SetName(char (&field)[33], const std::string& line)
{
    SetRecordText(field, line);
}

// --- Sections 1 to 15: site, soil, water, energy, residue, chemistry --------------

void ReadSite(LegacyText& t, CMasterp& p)
{
    t.SetPart("site");
    t.Seek();
    Tokens k(t);
    p.area = k.Float();
    p.elev = k.Float();
    p.aspect = k.Float();
    p.xlat = k.Float();
    p.slope = k.Float();
    // The last three values may be missing from the line and then take the defaults given here.
    p.longitude = k.OptFloat(1.815142f);
    p.climateZone = k.OptInt(2);
    p.co2 = k.OptInt(330);
}

void ReadHorizonDepths(LegacyText& t, CMasterp& p)
{
    t.SetPart("horizon depths");
    t.Seek();
    Tokens k(t);
    // This count also bounds the per-horizon loops of the soil sections that follow, so it is
    // checked right here, before its first use.
    p.nhor = k.Int();
    t.CheckCount(t.LineNumber(), p.nhor, kMaxHorizons, "horizon count");
    k.Skip();
    for (int h = 0; h < p.nhor; ++h)
        p.horthk[h] = t.FreeFloat();
    t.NextLine();
}

void ReadNumericalLayers(LegacyText& t, CMasterp& p)
{
    t.SetPart("numerical layers");
    t.Seek();
    p.nn = t.LeadingCount(kMaxLayers, "layer count");
    // The layer thicknesses are laid out again from the horizons.
    for (int i = 0; i < p.nn; ++i)
        t.RequireLine();
}

void ReadHorizonNames(LegacyText& t, CMasterp& p)
{
    t.SetPart("horizon names and physical properties");
    t.Seek();
    for (int h = 0; h < p.nhor; ++h) {
        // The name takes a whole line of its own; the horizon's properties follow it in free
        // format.
        SetName(p.horizonName[h], t.Line());
        for (float& v : p.soilpp[h])
            v = t.FreeFloat();
        t.NextLine();
        t.RequireLine();
    }
}

// Field-capacity point of a horizon whose 1/3-bar or 1/10-bar water content
// is missing: 1 when only the 1/10-bar one is given, else 0.
void SetFieldCapacityPoint(CMasterp& p, int h)
{
    const float wc333 = p.soilhp[h][6];
    const float wc100 = p.soilhp[h][7];
    // A 1/3-bar value of 0 with a 1/10-bar value of 0.25 gives 1. When both are 0, when both are
    // positive, or when only the 1/3-bar one is given, the result is 0.
    const bool onlyTenthBar = (wc333 == 0.0f || wc100 == 0.0f) && !(wc333 > 0.0f) && wc100 > 0.0f;
    p.minInputWcAt10kPa[h] = onlyTenthBar ? 1 : 0;
    p.fullBcWcAt10kPa[h] = onlyTenthBar ? 1 : 0;
}

void ReadHydraulics(LegacyText& t, CMasterp& p)
{
    t.SetPart("hydraulic properties");
    t.Seek();
    for (int h = 0; h < p.nhor; ++h) {
        Tokens k(t);
        // The number is read only to get past it. Rows are stored in the order of the file,
        // whatever numbers they carry.
        k.Int(); // the horizon number
        for (int v = 0; v < 6; ++v)
            p.soilhp[h][v] = k.Float();
        for (int v = 6; v < 13; ++v)
            p.soilhp[h][v] = t.FreeFloat();
        p.clat[h] = t.FreeFloat();
        // The order of these steps matters: the fallback for clat copies soilhp[h][3], and
        // SetFieldCapacityPoint looks at entries 6 and 7, both as ApplyTextureDefaults has left
        // them.
        ApplyTextureDefaults(p, h);
        if (p.clat[h] == 0.0f)
            p.clat[h] = p.soilhp[h][3];
        SetFieldCapacityPoint(p, h);
        t.NextLine();
        t.RequireLine();
    }
}

void ReadThermal(LegacyText& t, CMasterp& p)
{
    t.SetPart("soil thermal properties");
    t.Seek();
    Tokens k(t);
    // The first horizon comes from the tokens of the current line and the others in free format,
    // which is why the loop starts at 1.
    p.textureGroup[0] = k.Int();
    p.horizonCoef[0] = k.Float();
    for (int h = 1; h < p.nhor; ++h) {
        p.textureGroup[h] = t.FreeInt();
        p.horizonCoef[h] = t.FreeFloat();
    }
    // Coefficients are capped at 1, so 1.3 becomes 1.0. The loop runs over the whole array;
    // entries past the last horizon are still 0 and do not change.
    for (float& v : p.horizonCoef)
        if (v > 1.0f)
            v = 1.0f;
    t.NextLine();
}

void ReadWaterControl(LegacyText& t, CMasterp& p)
{
    t.SetPart("soil water and drainage control");
    t.Seek();
    Tokens k(t);
    p.icrust = k.Int();
    p.crustk = k.Float();
    p.irebot = k.Int();
    p.aef = k.Float();
    p.rich_eps = k.Float();
    p.maxiter_rich = k.Int();
    p.maxcycle_rich = k.Int();
    p.twl = k.Float();
    p.itbl = k.Int();
    p.botflx = k.Float();
    p.idrain = k.Int();
    p.drdep = k.Float();
    p.drspac = k.Float();
    p.drrad = k.Float();
    p.iugflw = k.Int();
    // From here on the values are optional, and a line that ends earlier gets these defaults.
    p.hydgrad = k.OptFloat(0.0f);
    p.hmin = k.OptInt(-15000);
    p.fieldCapacityHead = k.OptFloat(-333.0f);
    p.wiltingHead = k.OptInt(-15000);
    // ReadMicropores divides by aef, so a 0 must not remain in the record.
    if (p.aef == 0.0f)
        p.aef = 1.0f;
}

void ReadMicropores(LegacyText& t, CMasterp& p)
{
    t.SetPart("micropores");
    t.Seek();
    Tokens k(t);
    p.nmicp = k.Int();
    k.Word(); // the value of a, which the engine always takes as 1.0
    p.a = 1.0f;
    p.b = k.Float();
    for (int h = 0; h < p.nhor; ++h)
        p.micp[h] = t.FreeFloat();
    // With nmicp 0, a value of 0 or 0.1 stands for one to be computed from the hydraulic section
    // and aef, so both must have been read by now. For example, soilhp[h][8] of 0.2, soilhp[h][5]
    // of 0.5 and aef of 0.8 give 0.2 / (0.5 * 0.8) = 0.5. Other values are kept, as is the whole
    // list when nmicp is not 0.
    if (p.nmicp == 0) {
        for (int h = 0; h < p.nhor; ++h)
            if (p.micp[h] == 0.0f || p.micp[h] == 0.1f)
                p.micp[h] = p.soilhp[h][8] / (p.soilhp[h][5] * p.aef);
    }
    t.NextLine();
}

void ReadMacropores(LegacyText& t, CMasterp& p)
{
    t.SetPart("macropores");
    t.Seek();
    {
        // Each of the two lines gets its own Tokens in its own scope, so the first object is gone
        // before the text moves on.
        Tokens k(t);
        p.yesmac = k.Int();
        p.sfct = k.Float();
        p.xpresf = k.OptFloat(0.0f);
    }
    t.RequireLine();
    {
        Tokens k(t);
        p.effwr = k.Float();
        p.effwc = k.Float();
    }
    for (int h = 0; h < p.nhor; ++h)
        for (float& v : p.mcpor[h])
            v = t.FreeFloat();
    // Only the first horizon gets this minimum, and only when yesmac is 1; a 0 in deeper horizons
    // stays.
    if (p.yesmac == 1 && p.mcpor[0][1] == 0.0f)
        p.mcpor[0][1] = 0.1f;
    t.NextLine();
}

void ReadEnergyBalance(LegacyText& t, CMasterp& p)
{
    t.SetPart("evapotranspiration and surface energy");
    t.Seek();
    Tokens k(t);
    p.a0 = k.Float();
    p.aw = k.Float();
    p.ac = k.Float();
    p.ari = k.Float();
    p.xw = k.Float();
    p.fsun = k.Float();
    p.coepan = k.Float();
    // Seven values are required; from here on each one has a default, so the line may end at any
    // point.
    p.ihourly = k.OptInt(0);
    p.iomber = k.OptInt(0);
    p.ipenflux = k.OptInt(0);
    p.soilResistance = k.OptInt(37);
    p.waterStressMethod = k.OptInt(0);
    p.plasticCover = k.OptFloat(0.0f);
    for (float& e : p.plasticProps)
        e = k.OptFloat(1.0f);
    // Files that end right after the emissivities predate the plastic
    // albedo and transmissivity, which then stay 0.
    const bool endsAfterEmissivities = k.Count() == 18;
    // Only the default of plasticProp7 depends on the flag: it is 0 when Count() is exactly 18 and
    // 1 for any other line that lacks the value. plasticProp6 falls back to 0 either way.
    p.petMethod = k.OptInt(0);
    p.kcInitial = k.OptFloat(0.4f);
    p.kcMax = k.OptFloat(1.0f);
    p.plasticProp6 = k.OptFloat(0.0f);
    p.plasticProp7 = k.OptFloat(endsAfterEmissivities ? 0.0f : 1.0f);
}

void ReadResidue(LegacyText& t, CMasterp& p)
{
    t.SetPart("residue");
    t.Seek();
    Tokens k(t);
    p.rm = k.Float();
    p.resage = k.Float();
    p.residueCoverFactor = k.Float();
    p.hr = k.Float();
    p.rcn = k.Float();
    p.ressai = k.OptFloat(0.0f);
    p.resstht = k.OptFloat(0.0f);
    p.resstmass = k.OptFloat(0.0f);
    // The value at this place is not kept, but it has to be passed over, or residueCpRatio would
    // take it.
    k.Skip();
    p.residueCpRatio = k.OptFloat(500.0f);
}

void ReadSoilOrganisms(LegacyText& t, CMasterp& p)
{
    t.SetPart("soil organisms");
    t.Seek();
    Tokens k(t);
    p.nadly = k.Int();
    p.nsdly = k.Int();
    p.narec = k.Int();
    p.nsrec = k.Int();
    p.worm = k.Float();
    // A worm value of 0 or above 0.01 is replaced: 0.02 becomes 0.0004, while 0.005 stays.
    if (p.worm > 0.01f || p.worm == 0.0f)
        p.worm = 0.0004f;
}

// Background chemistry of rain or irrigation water: the pH on its own line
// (0 meaning neutral, 7.0), then ten concentrations.
void ReadWaterChemistry(LegacyText& t, const char* part, float& ph, float (&conc)[10])
{
    t.SetPart(part);
    t.Seek();
    ph = t.LeadingFloat();
    if (ph == 0.0f)
        ph = 7.0f;
    for (float& c : conc)
        c = t.FreeFloat();
    t.NextLine();
}

// --- Sections 16 and 17: pesticides ---------------------------------------------------

// The short value line names one transformation code; its value says which
// daughter it forms.
void SetTransformationCode(CMasterp& p, int slot, int code)
{
    // All four codes are cleared first, so exactly one of them is set afterwards. Code 2 goes to
    // ipcode, 5 to ipcode2, 9 to ipcode3 and 12 to ipcode4; the others stay -1. A code of 0 or
    // less also goes to ipcode.
    p.ipcode[slot] = p.ipcode2[slot] = p.ipcode3[slot] = p.ipcode4[slot] = -1;
    if (code <= 3)
        p.ipcode[slot] = code;
    else if (code <= 6)
        p.ipcode2[slot] = code;
    else if (code <= 10)
        p.ipcode3[slot] = code;
    else
        p.ipcode4[slot] = code;
}

int BlankSeparatedWords(const std::string& line)
{
    // A word is counted where a non-blank follows a blank or the start of the line, so runs of
    // blanks count once. Only spaces and tabs separate: "1 2,3" has two words.
    int n = 0;
    bool inWord = false;
    for (char c : line) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank && !inWord)
            ++n;
        inWord = !blank;
    }
    return n;
}

void ReadPesticideValues(LegacyText& t, CMasterp& p, int s)
{
    Tokens k(t);
    // The number of words picks the layout. Seven words are the short form with one code and one
    // yield; any other number is read as the long form of thirteen values, with a code and a yield
    // for each of four daughters.
    if (BlankSeparatedWords(t.Line()) == 7) {
        p.xmw[s] = k.Float();
        p.xkh[s] = k.Float();
        p.ipanc[s] = k.Int();
        const int code = k.Int();
        p.dyield[s] = k.Float();
        p.xkow[s] = k.Float();
        p.pbind[s] = k.Float();
        // The short form has a single yield. It is copied to all four places, so it is there
        // whichever code SetTransformationCode sets.
        p.dyield2[s] = p.dyield3[s] = p.dyield4[s] = p.dyield[s];
        SetTransformationCode(p, s, code);
    } else {
        p.xmw[s] = k.Float();
        p.xkh[s] = k.Float();
        p.ipanc[s] = k.Int();
        p.ipcode[s] = k.Int();
        p.dyield[s] = k.Float();
        p.ipcode2[s] = k.Int();
        p.dyield2[s] = k.Float();
        p.ipcode3[s] = k.Int();
        p.dyield3[s] = k.Float();
        p.ipcode4[s] = k.Int();
        p.dyield4[s] = k.Float();
        p.xkow[s] = k.Float();
        p.pbind[s] = k.Float();
    }
    p.thetar[s] = t.FreeFloat();
    p.tmpr[s] = t.FreeFloat();
    p.ea[s] = t.FreeFloat();
    p.en[s] = t.FreeFloat();
    p.walkerb[s] = t.FreeFloat();
    p.ipdep[s] = t.FreeInt();
    p.vmax[s] = t.FreeFloat();
    p.pcoeff[s] = t.FreeFloat();
    p.ppower[s] = t.FreeFloat();
    p.rcoeff[s] = t.FreeFloat();
    p.rpower[s] = t.FreeFloat();
    p.xpka[s] = t.FreeFloat();
    p.xpkb[s] = t.FreeFloat();
    p.freund[s] = t.FreeFloat();
    p.xkoc[s] = t.FreeFloat();
    p.catkoc[s] = t.FreeFloat();
    p.ankoc[s] = t.FreeFloat();
    p.refph[s] = t.FreeFloat();
    p.f[s] = t.FreeFloat();
    // The value is read as it stands and converted below once the line's last value is in: a rate
    // of 0.05 becomes 0.693147 / 0.05, about 13.86. A value of 0, or of 1 and above, is kept.
    p.rk2[s] = t.FreeFloat();
    p.rdif[s] = t.FreeFloat();
    // Legacy files give the kinetic desorption as a rate below 1; the record
    // holds a half-life.
    if (p.rk2[s] > 0.0f && p.rk2[s] < 1.0f)
        p.rk2[s] = 0.693147181f / p.rk2[s];
    // The file's exponent was read above only to keep the following values in step; it is replaced
    // here whatever it was.
    p.freund[s] = 1.0f;
    // The legacy pesticide limit lives in this slot of the record.
    p.vaporPressure[s] = 1.0e-6f;
}

int ReadPesticides(LegacyText& t, CMasterp& p)
{
    t.SetPart("pesticide properties");
    t.Seek();
    p.npest = t.LeadingCount(kMaxPesticides, "pesticide count");
    for (int s = 0; s < p.npest; ++s) {
        t.RequireLine();
        // One empty line in front of a name is passed over. This is tried once, so a second empty
        // line would be taken as the name.
        if (t.Line().empty())
            t.RequireLine();
        SetName(p.pestName[s], t.Line());
        t.RequireLine();
        ReadPesticideValues(t, p, s);
    }
    t.NextLine();

    t.SetPart("pesticide half-lives");
    t.Seek();
    for (int s = 0; s < p.npest; ++s) {
        Tokens k(t);
        // The array lists the fields in the order of the values on the line. Moving an entry would
        // send values to the wrong field without any error.
        float* const halfLives[] = {p.halff,   p.halffp,  p.halffb,  p.halfr,   p.halfrp,
                                    p.halfrb,  p.halfssa, p.halfssv, p.halfssp, p.halfssb,
                                    p.halfsa,  p.halfsn,  p.halfsb,  p.halfbd};
        for (float* field : halfLives)
            field[s] = k.Float();
        t.NextLine();
    }
    t.SkipComments();
    return p.npest;
}

// --- Sections 18 to 26: crops and nutrient pools --------------------------------------

std::string CropName(std::string name)
{
    // The pearl millet of the legacy crop list is "millet-prl" today.
    const std::string legacy = "millet ";
    // The blank at the end of the prefix matters: "millet abc" becomes "millet-prl abc", while
    // "millet-prl abc" and a bare "millet" do not match and stay. A name shorter than the prefix
    // is handled by compare itself.
    if (name.compare(0, legacy.size(), legacy) == 0)
        name = "millet-prl " + name.substr(legacy.size());
    return name;
}

void ReadCrops(LegacyText& t, CMasterm& m)
{
    t.SetPart("rotation crops");
    m.npl = t.LeadingCount(kMaxCrops, "crop count");
    for (int c = 0; c < m.npl; ++c) {
        t.RequireLine();
        const std::string& line = t.Line();
        // The line is split by column, not by words: "7   corn" gives the number text "7   " and
        // the name "corn".
        const std::string id = line.substr(0, 4);
        int inxpl = 0;
        if (ParseLeadingInt(id, inxpl) != NumberStatus::Ok)
            t.FailHere("expected a crop number in the first four characters, found \"" + id + "\"");
        m.inxpl[c] = inxpl;
        // substr(4) throws when the line has fewer than four characters, hence the length test;
        // such a line gives an empty name.
        SetRecordText(m.cropName[c], CropName(nivor::Trim(line.size() > 4 ? line.substr(4) : std::string())));
    }
    t.Seek();
}

void ReadCropParameters(LegacyText& t, CMasterm& m)
{
    t.SetPart("crop parameters");
    // ReadNutrientParameters reads the current line without a Seek of its own, so this function
    // has to leave the text on that section's first line, with or without crops.
    if (m.npl == 0) {
        t.SkipComments();
        return;
    }
    for (int c = 0; c < m.npl; ++c) {
        Tokens k(t);
        float* const values[] = {m.cnup1, m.alpha, m.convla, m.clbase, m.sla3,
                                 m.sla4,  m.rdx,   m.rst,    m.sufndx, m.efflux};
        for (float* field : values)
            field[c] = k.Float();
        // A line that ends after the ten required values leaves the water-stress index and the
        // canopy values at the 0 they were cleared to; the phosphorus defaults further down still
        // apply. An index outside the range above 0 up to 1 is stored as 0, so 1.4 becomes 0 and
        // 0.8 stays.
        if (k.HasMore()) {
            const float wsi = k.Float();
            m.wsi[c] = (wsi <= 0.0f || wsi > 1.0f) ? 0.0f : wsi;
            // Canopy values; a line that ends at the water-stress index keeps
            // the usual ones.
            const float canopyDefaults[5] = {1.0f, 7.0f, -100.0f, 5.0f, 100000.0f};
            for (int r = 0; r < 5; ++r)
                m.cropCanopyParams[r][c] = k.OptFloat(canopyDefaults[r]);
        }
        // Phosphorus rows 0, 1, 2, 4 and 6; rows 3 and 5 are not in the file.
        const int rows[5] = {0, 1, 2, 4, 6};
        // These defaults go by position in the list, not by row number: 10.0 belongs to row 4 and
        // 0.0 to row 6.
        const float phosphorusDefaults[5] = {0.024f, 0.0008f, 0.016f, 10.0f, 0.0f};
        for (int r = 0; r < 5; ++r)
            m.cropPhosphorusParams[rows[r]][c] = k.OptFloat(phosphorusDefaults[r]);
        t.NextLine();
    }
    t.Seek();
}

void ReadNutrientParameters(LegacyText& t, CMasterp& p)
{
    t.SetPart("organic-matter transfer coefficients");
    {
        Tokens k(t);
        p.r14 = k.Float();
        p.r23 = k.Float();
        p.r34 = k.Float();
        p.r43 = k.Float();
        p.r45 = k.Float();
        p.r53 = k.Float();
    }
    t.SetPart("nitrogen efficiencies");
    t.Seek();
    {
        Tokens k(t);
        p.o2lim = k.Float();
        p.effmax = k.Float();
        p.effni = k.Float();
        p.effden = k.Float();
        p.denc = k.Float();
        for (float& v : p.rpop)
            v = k.Float();
    }
    t.SetPart("nitrogen rate constants");
    t.Seek();
    {
        Tokens k(t);
        p.adcay = k.Float();
        p.anit = k.Float();
        p.adenit = k.Float();
        p.aurea = k.Float();
        p.methane = k.OptFloat(1.0e-15f);
        p.nitfrn2o = k.OptFloat(0.0016f);
    }
    // Three sections have the same shape, one line of required numbers. The pointer carries no
    // length, so n must not exceed the size of the array passed in.
    const auto readRow = [&t](const char* part, float* values, int n) {
        t.SetPart(part);
        t.Seek();
        Tokens k(t);
        for (int i = 0; i < n; ++i)
            values[i] = k.Float();
    };
    readRow("organic-matter decay constants", p.adcayv, 5);
    readRow("biomass death coefficients", p.adeath, 3);
    readRow("activation energy constants", p.xkp, 3);

    t.SetPart("nutrient ratios and phosphorus");
    t.Seek();
    Tokens k(t);
    for (float& v : p.cn)
        v = k.Float();
    // Both lists are filled from wherever the line ends. If only 480 and 390 follow the cn values,
    // cp becomes 480, 390, 500, 500, 500 and phosParams takes all six of its defaults.
    const float cpDefaults[5] = {500.0f, 400.0f, 500.0f, 500.0f, 500.0f};
    for (int i = 0; i < 5; ++i)
        p.cp[i] = k.OptFloat(cpDefaults[i]);
    const float phosphorusDefaults[6] = {1.0f, 1.0f, 1.0f, 1.0f, 25.0f, 25.0f};
    for (int i = 0; i < 6; ++i)
        p.phosParams[i] = k.OptFloat(phosphorusDefaults[i]);
}

// --- Sections 27 to 33: management ------------------------------------------------------

void ReadPlantings(LegacyText& t, CMasterm& m)
{
    t.SetPart("plantings");
    t.Seek();
    m.npgs = t.LeadingCount(kMaxOperations, "planting count");
    // Each planting takes three lines: the planting itself, the harvest timing, and what the
    // harvest does. Each block has its own Tokens for its line.
    for (int i = 0; i < m.npgs; ++i) {
        t.RequireLine();
        {
            Tokens k(t);
            LineSource src{t, k};
            m.npr[i] = k.Int();
            ReadCalendarDate(src, m.pltday[i]);
            m.rowsp[i] = k.Float();
            m.layndx[i] = k.Int();
            m.plden[i] = k.Float();
            m.plform[i] = k.OptInt(0);
            m.transplantMaterial[i] = k.OptFloat(-99.0f);
            // A 0 in the file means the same as a missing value, so both are stored as -99.
            if (m.transplantMaterial[i] == 0.0f)
                m.transplantMaterial[i] = -99.0f;
            m.emergenceDays[i] = k.OptInt(-99);
            m.sproutLength[i] = k.OptFloat(-99.0f);
            m.transplantAge[i] = k.OptInt(-99);
        }
        t.RequireLine();
        {
            Tokens k(t);
            m.ihtype[i] = k.Int();
            m.hstage[i] = k.Float();
            m.ihch[i] = k.Int();
            m.hperc[i] = k.Float();
            // Both numbers are read for each harvest type, but only type 3 uses them; for the
            // others ihday stays 0. With a planting on day 120 of 1995, the pair 280 0 becomes 7
            // October 1995, and 100 0 falls before the planting and becomes 9 April 1996. A second
            // number other than 0 makes it a day, month and year.
            const int d1 = k.Int();
            const int d2 = k.Int();
            if (m.ihtype[i] == 3) {
                if (d2 == 0) {
                    // A day of year: in the planting's year, or the next
                    // when it falls before the planting.
                    const int year = m.pltday[i][1] + (d1 < m.pltday[i][0] ? 1 : 0);
                    int day = 0;
                    int month = 0;
                    DayOfYearToMonthDay(d1, &day, &month, year);
                    m.ihday[i][0] = day;
                    m.ihday[i][1] = month;
                    m.ihday[i][2] = year;
                } else {
                    m.ihday[i][0] = d1;
                    m.ihday[i][1] = d2;
                    m.ihday[i][2] = k.Int();
                }
            }
        }
        t.RequireLine();
        {
            Tokens k(t);
            m.stubht[i] = k.Float();
            m.hrveff[i] = k.Float();
            int harvest = k.Int();
            // Codes 1 and 2 of the file are stored as 3 and 4, and others are kept. The list
            // position is three less than the stored code, so a 1 in the file ends up at position
            // 0 and a 5 at position 2.
            if (harvest == 1)
                harvest = 3;
            else if (harvest == 2)
                harvest = 4;
            // The test in the next statement keeps the subtraction from overflowing: a code within
            // three of the lowest 32-bit number gets INT32_MIN as its position.
            m.iharv[i] = harvest;
            // The position in the page's list of harvest types.
            m.harvestTypeIndex[i] = harvest >= INT32_MIN + 3 ? harvest - 3 : INT32_MIN;
            m.plantingSoilWater[i] = k.OptInt(0);
            m.plantingWindow[i] = k.OptInt(0);
        }
    }
    t.NextLine();
}

void ReadManure(LegacyText& t, CMasterm& m)
{
    t.SetPart("manure applications");
    t.Seek();
    m.nappm = t.LeadingCount(kMaxOperations, "manure application count");
    for (int i = 0; i < m.nappm; ++i) {
        t.RequireLine();
        Tokens k(t);
        LineSource src{t, k};
        m.impl[i] = k.Int();
        m.iwmanr[i] = k.Int();
        // The date takes three values or one, so the columns after it shift with the timing code.
        // Reading it through the same tokens keeps the rest of the line in step.
        ReadOperationDate(src, m.iwmanr[i], m.imoff[i]);
        m.immeth[i] = k.Int();
        m.imtype[i] = k.Int();
        m.amnh4[i] = k.Float();
        m.amow[i] = k.Float();
        m.ambed[i] = k.Float();
        m.cnbed[i] = k.Float();
        m.cnmanr[i] = k.Float();
        m.fcmanr[i] = k.Float();
        // The last five values may be missing, each with its own default.
        m.Mantpper[i] = k.OptFloat(30.0f);
        m.Manweipper[i] = k.OptFloat(3.0f);
        m.Manweopper[i] = k.OptFloat(5.0f);
        m.Manwcper[i] = k.OptFloat(40.0f);
        m.Mandecomp[i] = k.OptInt(0);
    }
    t.NextLine();
}

void ReadFertiliser(LegacyText& t, CMasterm& m)
{
    t.SetPart("fertiliser applications");
    t.Seek();
    m.nappf = t.LeadingCount(kMaxOperations, "fertiliser application count");
    for (int i = 0; i < m.nappf; ++i) {
        t.RequireLine();
        Tokens k(t);
        LineSource src{t, k};
        m.ifpl[i] = k.Int();
        m.iwfert[i] = k.Int();
        // As with manure, the code just read decides how many values the date takes from this
        // line.
        ReadOperationDate(src, m.iwfert[i], m.ifoff[i]);
        m.ifmeth[i] = k.Int();
        m.fno3in[i] = k.Float();
        m.fnh4in[i] = k.Float();
        m.furein[i] = k.Float();
        m.ibmpap[i] = k.Int();
        m.ibmpmd[i] = k.Int();
        m.idsplt[i] = k.Int();
        m.spltst[i] = k.Float();
        m.spltap[i] = k.Float();
        m.Fertp[i] = k.OptFloat(0.0f);
    }
    t.NextLine();
}

void ReadBestManagement(LegacyText& t, CMasterm& m)
{
    t.SetPart("best management practices");
    t.Seek();
    Tokens k(t);
    m.istate = k.Int();
    m.ygoal = k.Float();
    m.omadj = k.Float();
    m.usamdp = k.Float();
    m.isoyb = k.Int();
    m.umiscc = k.Float();
    m.soyyld = k.Float();
    m.fmc = k.Float();
    m.ygsf = k.Float();
    m.bmpirr = k.Float();
    m.bmptil = k.Float();
}

void ReadPesticideApplications(LegacyText& t, CMasterp& p, CMasterm& m)
{
    t.SetPart("pesticide applications");
    t.Seek();
    m.napp = t.LeadingCount(kMaxOperations, "pesticide application count");
    // Applications are read in free format throughout, so the dates go through a FreeSource.
    FreeSource src{t};
    for (int i = 0; i < m.napp; ++i) {
        m.ippl[i] = t.FreeInt();
        m.iapp[i] = t.FreeInt();
        m.iwpest[i] = t.FreeInt();
        ReadOperationDate(src, m.iwpest[i], m.ipoff[i]);
        m.ipmeth[i] = t.FreeInt();
        m.app[i] = t.FreeFloat();
        m.pdr[i] = t.FreeFloat();
    }
    t.NextLine();
    // This has to follow the loop, since the first entry of iapp decides. Entries beyond napp are
    // 0 from the clearing at the start, so a file without applications has a 0 there too and loses
    // its pesticide properties.
    CCleanPestData clean;
    clean.CollectPesticideIds(m.iapp, p);
}

void ReadTillage(LegacyText& t, CMasterm& m)
{
    t.SetPart("tillage");
    t.Seek();
    m.numtl = t.LeadingCount(kMaxOperations, "tillage operation count");
    FreeSource src{t};
    for (int i = 0; i < m.numtl; ++i) {
        m.itpl[i] = t.FreeInt();
        m.iwtill[i] = t.FreeInt();
        ReadOperationDate(src, m.iwtill[i], m.itoff[i]);
        // The rest of the same line holds the implement and its values.
        t.NextLine();
        Tokens k(t);
        m.imp[i] = k.Int();
        m.udepth[i] = k.Float();
        m.tndx[i] = k.Float();
        m.itl[i] = k.Int();
        m.PManureMixCoeff[i] = k.OptFloat(0.2f);
    }
    t.NextLine();
}

void ReadTileHeadGate(LegacyText& t, CMasterm& m)
{
    t.SetPart("tile head gate");
    t.Seek();
    m.numthg = t.LeadingCount(kMaxHeadGateChanges, "head-gate change count");
    for (int i = 0; i < m.numthg; ++i) {
        // Head-gate years are kept as the file gives them.
        const int day = t.FreeInt();
        const int month = t.FreeInt();
        const int year = t.FreeInt();
        m.thgoff[i][0] = CheckedDayOfYear(t, t.FreeLine(), day, month, year);
        m.thgoff[i][1] = year;
        m.thgdepth[i] = t.FreeInt();
    }
    // Only a list that was read needs this step. ReadIrrigation calls NextLine itself in either
    // case.
    if (m.numthg > 0)
        t.NextLine();
}

// --- Sections 34 to 37: irrigation -----------------------------------------------------------

bool IsKeywordLayout(const std::string& line)
{
    // Parts of words are searched for, so that "sprinkler", "furrow", "flood" and "drip" match
    // with a small or capital first letter as well as in capitals. A match anywhere in the line is
    // enough.
    for (const char* word : {"ink", "INK", "rro", "RRO", "ood", "OOD", "rip", "RIP"})
        if (line.find(word) != std::string::npos)
            return true;
    return false;
}

void ReadKeywordIrrigation(LegacyText& t, CMasterm& m)
{
    // The method is looked up in this line before the text moves on to the schedule. The keyword
    // layout describes a single rule, so everything goes to entry 0.
    const std::string& line = t.Line();
    m.nappi = 1;
    m.depletedepth = 0;
    m.iipl[0] = 1;
    // This starting value is overwritten below, as IsKeywordLayout has already found one of the
    // same words in the line.
    m.irrtyp[0] = 3;
    // Tested in this order, so the last method named wins.
    const struct {
        const char* lower;
        const char* upper;
        int type;
    } methods[] = {{"ink", "INK", 1}, {"rro", "RRO", 2}, {"ood", "OOD", 3}, {"rip", "RIP", 4}};
    for (const auto& method : methods)
        if (line.find(method.lower) != std::string::npos || line.find(method.upper) != std::string::npos)
            m.irrtyp[0] = method.type;

    Tokens k(t);
    k.Word(); // the method
    m.itoi[0] = k.Int();
    m.idoi[0] = k.Int();
    m.irigdb[0] = k.Int();
    m.irigmb[0] = k.Int();
    m.irigyb[0] = FullYear(k.Int());
    m.irigde[0] = k.Int();
    m.irigme[0] = k.Int();
    m.irigye[0] = FullYear(k.Int());
    m.ndairr[0] = k.Int();
    m.doimax[0] = k.Float();
    m.rrate[0] = k.Float();
    // A 0 for the schedule or the amount kind means there is no rule. The two parts below are
    // passed all the same, so that the text position stays right.
    if (m.itoi[0] == 0 || m.idoi[0] == 0)
        m.nappi = 0;

    FreeSource src{t};
    t.SetPart("irrigation schedule");
    t.Seek();
    // Kind 1 is one number, kind 2 a count followed by calendar dates, kind 3 a count followed by
    // pairs. Any other kind stores nothing, and its line is passed over by the NextLine below.
    switch (m.itoi[0]) {
    case 1:
        m.irrint[0] = t.LeadingInt();
        break;
    case 2:
        m.noirr[0] = t.LeadingCount(kMaxFixedDates, "irrigation date count");
        for (int j = 0; j < m.noirr[0]; ++j)
            ReadCalendarDate(src, m.jdoi[0][j]);
        break;
    case 3:
        m.nmad[0] = t.LeadingCount(kMaxPairs, "irrigation rule count");
        ReadFreePairs(t, m.nmad[0], m.jmad[0], m.xmad[0]);
        break;
    default:
        break;
    }
    t.NextLine();

    t.SetPart("irrigation amounts");
    t.Seek();
    // The amounts follow the same pattern: one fixed value, a counted list of values, or counted
    // pairs.
    switch (m.idoi[0]) {
    case 1:
        m.fdoi[0] = t.LeadingFloat();
        break;
    case 2:
        m.nvdoi[0] = t.LeadingCount(kMaxAmounts, "irrigation amount count");
        for (int j = 0; j < m.nvdoi[0]; ++j)
            m.vdoi[0][j] = t.FreeFloat();
        break;
    case 3:
        m.nku[0] = t.LeadingCount(kMaxPairs, "irrigation amount rule count");
        ReadFreePairs(t, m.nku[0], m.jku[0], m.xku[0]);
        break;
    default:
        break;
    }
    t.NextLine();
}

// Grid file of the irrigation page for a schedule kind; the import removes
// it, since its rows no longer match the imported rules.
const char* ScheduleGridFile(int kind)
{
    // Kinds other than 1 to 6 have no grid, and the caller has to test for the null pointer.
    switch (kind) {
    case 1: return "ITInterval.ss2";
    case 2: return "ITSpecific.ss2";
    case 3: return "ITDepletion.ss2";
    case 4: return "ITDeficit.ss2";
    case 5: return "ITCanopy.ss2";
    case 6: return "IT3Opt.ss2";
    default: return nullptr;
    }
}

void ReadIrrigationEntry(LegacyText& t, CMasterm& m, int r, LegacyMainInfo& info)
{
    FreeSource src{t};
    // The whole entry is free-format and may spread over lines. Its years are stored as given,
    // while the keyword layout passes them through FullYear.
    m.iipl[r] = t.FreeInt();
    m.irrtyp[r] = t.FreeInt();
    m.itoi[r] = t.FreeInt();
    m.idoi[r] = t.FreeInt();
    m.irigdb[r] = t.FreeInt();
    m.irigmb[r] = t.FreeInt();
    m.irigyb[r] = t.FreeInt();
    m.irigde[r] = t.FreeInt();
    m.irigme[r] = t.FreeInt();
    m.irigye[r] = t.FreeInt();
    m.ndairr[r] = t.FreeInt();
    m.doimax[r] = t.FreeFloat();
    m.rrate[r] = t.FreeFloat();

    const int schedule = m.itoi[r];
    // Two rules of the same kind put the same name in the list twice; the import removes the files
    // with RemoveIfPresent.
    if (const char* grid = ScheduleGridFile(schedule))
        info.gridFilesToRemove.push_back(grid);
    if (schedule == 1) {
        m.irrint[r] = t.FreeInt();
    } else if (schedule == 2) {
        m.noirr[r] = t.FreeCount(kMaxFixedDates, "irrigation date count");
        for (int j = 0; j < m.noirr[r]; ++j)
            ReadCalendarDate(src, m.jdoi[r][j]);
    } else if (schedule >= 3 && schedule <= 6) {
        // Kind 6 puts two more pairs after the list, at position nmad.
        const int max = schedule == 6 ? kMaxPairs - 1 : kMaxPairs;
        // With 19 pairs the additional values of kind 6 go to index 19, the last of the 20
        // entries. A count of 20 would put them past the end, so it is refused for that kind.
        m.nmad[r] = t.FreeCount(max, "irrigation rule count");
        ReadFreePairs(t, m.nmad[r], m.jmad[r], m.xmad[r]);
        if (schedule == 6) {
            const int n = m.nmad[r];
            m.jmad[r][n] = t.FreeInt();
            m.xmad2[r][n] = t.FreeFloat();
            m.jmad[r][n] = t.FreeInt();
            m.xmad3[r][n] = t.FreeFloat();
        }
    }

    const int amounts = m.idoi[r];
    // The amount kind is independent of the schedule kind. Kinds 3 to 6 share one list layout, and
    // a kind outside 1 to 6 has no values in the file.
    if (amounts == 1) {
        m.fdoi[r] = t.FreeFloat();
    } else if (amounts == 2) {
        m.nvdoi[r] = t.FreeCount(kMaxAmounts, "irrigation amount count");
        for (int j = 0; j < m.nvdoi[r]; ++j)
            m.vdoi[r][j] = t.FreeFloat();
    } else if (amounts >= 3 && amounts <= 6) {
        // Kind 6 again needs one free entry, here for the single pair that follows the list at
        // position nku.
        const int max = amounts == 6 ? kMaxPairs - 1 : kMaxPairs;
        m.nku[r] = t.FreeCount(max, "irrigation amount rule count");
        ReadFreePairs(t, m.nku[r], m.jku[r], m.xku[r]);
        if (amounts == 6) {
            const int n = m.nku[r];
            m.jku[r][n] = t.FreeInt();
            m.xku2[r][n] = t.FreeFloat();
        }
    }
}

void ReadNumericIrrigation(LegacyText& t, CMasterm& m, LegacyMainInfo& info)
{
    {
        Tokens k(t);
        m.nappi = k.Int();
        // The count is checked before the loop, because each rule writes to its own index in the
        // arrays of m.
        t.CheckCount(t.LineNumber(), m.nappi, kMaxOperations, "irrigation rule count");
        // A line that holds just the rule count is complete; the settings after it take these
        // defaults.
        m.depletedepth = k.OptInt(0);
        m.irrMaxFlag = k.OptInt(0);
        m.irrSettings[0] = k.OptFloat(0.0f);
        m.irrSettings[1] = k.OptFloat(100.0f);
        m.irrSettings[2] = k.OptFloat(15.0f);
        m.irrSettings[3] = k.OptFloat(0.0f);
        m.irrMovingSumYears = k.OptInt(0);
        m.irrTriggerOption = k.OptInt(0);
    }
    for (int r = 0; r < m.nappi; ++r)
        ReadIrrigationEntry(t, m, r, info);
    t.NextLine();

    // The table is in the file only when the flag is 1. Otherwise irrMaxCount keeps the 0 from the
    // clearing at the start.
    if (m.irrMaxFlag == 1) {
        t.SetPart("monthly irrigation limits");
        t.Seek();
        m.irrMaxCount = t.LeadingCount(kMaxLimitRows, "monthly limit row count");
        for (int row = 0; row < m.irrMaxCount; ++row)
            for (float& v : m.irrMaxTable[row])
                v = t.FreeFloat();
    }
}

void ReadIrrigation(LegacyText& t, CMasterm& m, LegacyMainInfo& info)
{
    t.SetPart("irrigation");
    // Older files stop after the tile head gate; such a file is not a whole
    // scenario, and importing it would leave the scenario half old, half new.
    if (!t.NextLine() || !t.SkipCommentsIfAny())
        t.Fail(t.LineNumber(), "the file ends before the irrigation section");
    // The first line of the section decides the layout for all of it. The keyword reader gets no
    // info, so it lists no grid files for removal.
    if (IsKeywordLayout(t.Line()))
        ReadKeywordIrrigation(t, m);
    else
        ReadNumericIrrigation(t, m, info);
}

} // namespace

void ReadLegacyMainFile(LegacyText& t, CMasterp& p, CMasterm& m, LegacyMainInfo& info)
{
    // Later code relies on this clearing: list entries past a count, optional groups that are
    // absent and iapp without applications all have to read as 0.
    std::memset(&p, 0, sizeof p);
    std::memset(&m, 0, sizeof m);
    // Grid names are appended during the read, so names left from an earlier call must go first.
    info = LegacyMainInfo{};

    ReadSite(t, p);
    ReadHorizonDepths(t, p);
    ReadNumericalLayers(t, p);
    ReadHorizonNames(t, p);
    ReadHydraulics(t, p);
    ReadThermal(t, p);
    ReadWaterControl(t, p);
    ReadMicropores(t, p);
    ReadMacropores(t, p);
    ReadEnergyBalance(t, p);
    ReadResidue(t, p);
    ReadSoilOrganisms(t, p);
    // No value of this section is stored, so it has no reader; it still has its place in the
    // sequence.
    t.SetPart("unused values");
    t.Seek();
    ReadWaterChemistry(t, "rain water chemistry", p.rainPh, p.rac);
    ReadWaterChemistry(t, "irrigation water chemistry", p.irrPh, p.rrc);
    // The count is saved now because ReadPesticideApplications may set p.npest to 0 later, while
    // the initial-state file still has rows for the pesticides read here.
    info.pesticideCountRead = ReadPesticides(t, p);
    ReadCrops(t, m);
    ReadCropParameters(t, m);
    ReadNutrientParameters(t, p);
    ReadPlantings(t, m);
    ReadManure(t, m);
    ReadFertiliser(t, m);
    ReadBestManagement(t, m);
    ReadPesticideApplications(t, p, m);
    ReadTillage(t, m);
    ReadTileHeadGate(t, m);
    ReadIrrigation(t, m, info);
}

} // namespace oldfeed
