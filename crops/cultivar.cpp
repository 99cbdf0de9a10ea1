/*
 * Turns the text of DSSAT cultivar files into cultivar records and a record back into one text
 * line, beside tables that describe each species. ParseCultivarLines cuts name and ecotype from
 * fixed columns, takes the numbers from the 31st character on, and hands its records over only
 * when no number failed to parse. CloneWithDefaults is a separate step that fits a record to its
 * crop model's coefficient count and fills in plant height and half-height biomass.
 * BuildCultivarLine writes numbers through FormatCoefficient, which aims at five characters. A
 * species is known throughout by its row in kSpecies.
 */
#include "crops/cultivar.h"

#include "shared/checkednumbers.h"
#include "shared/dssatcontrolfile.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <cmath>
#include <cstdio>

namespace {

using Lines = std::vector<std::string>;

// Texts that several species share word for word stand here once; the lists below place them at
// the position the coefficient has in that species.
const char* const kHeight = "Maximum plant height at maturity (cm).";
const char* const kHalfBiomass = "Plant biomass at HALF of maximum height (g/plant [<=100] OR kg/ha [>100]).";
const char* const kMaizeP1 =
    "P1 Thermal time from seedling emergence to the end of the juvenile phase (oC days above 8 oC base temperature)";
const char* const kMaizeP2 = "P2 Delay in development (days/hr) for each hour that daylength is above 12.5 hours (0-1)";
const char* const kMaizeP5 =
    "P5 Thermal time from silking to physiological maturity (oC days above 8 oC base temperature)";
const char* const kP2R = "P2R Extent to which phasic development leading to panicle initiation (oC days) is delayed "
                         "for each hour increase in photoperiod above P20.";
const char* const kG1Leaf = "G1 Scaler for relative leaf size.";
const char* const kWheatP1V = "P1V Days at optimum vernalizing temperature required to complete vernalization.";
const char* const kWheatP1D = "P1D Percentage reduction in development when photoperiod is 10 hours less than the "
                              "threshold (P1DT=20hours) relative to that at threshold.";
const char* const kWheatG1 = "G1 Kernel number per unit canopy weight at anthesis (#/g)";
const char* const kWheatG2 = "G2 Standard kernel size under optimum conditions (mg)";
const char* const kWheatG3 =
    "G3 Standard,non-stressed dry weight (total,including grain) of a single tiller at maturity (g)";

// Also serves oilcrop-sun, which is why the sixth text names O1 beside PHINT. Height and half
// biomass are the 7th and 8th entries, the positions that d7 and d8 of kDefaults fill.
const Lines kMaize = {
    kMaizeP1, kMaizeP2, kMaizeP5,
    "G2 Maximum possible number of kernels per plant.",
    "G3 Kernel filling rate during the linear grain filling stage and under optimum conditions (mg/day).",
    "PHINT Phylochron; the interval in oC days between leaf tip appearances. O1: Oil content for OILCROP-SUN",
    kHeight, kHalfBiomass};

const Lines kSugarBeet = {
    kMaizeP1, kMaizeP2, kMaizeP5,
    "G2 Leaf expansion rate during stage 3 (cm2/cm2/day)",
    "G3 Root tuber growth rate (g/m2/day)",
    "PHINT Phylochron interval; the interval in thermal time (oC days) between successive leaf tip appearances.",
    kHeight, kHalfBiomass};

// Neighbouring literals without a comma between them join into one entry, so the list has 15 texts
// although it spans more literals. A comma added or lost would shift the texts after it against
// their coefficients.
const Lines kCropgro = {
    "CSDL Critical Short Day Length below which reproductive development progresses with no daylength effect "
    "(for shortday plants) (hour)",
    "PPSEN Slope of the relative response of development to photoperiod with time (positive for shortday plants) "
    "(1/hour)",
    "EM-FL Time between plant emergence and flower appearance (R1)(photothermal days)",
    "FL-SH Time between first flower and first pod (R3) (photothermal days)",
    "FL-SD Time between first flower and first seed (R5) (photothermal days)",
    "SD-PM Time between first seed (R5) and physiological maturity (R7)(photothermal days)",
    "FL-LF Time between first flower (R1) and end of leaf expansion (photothermal days)",
    "LFMAX Maximum leaf photosynthesis rate at 30 C, 350 vpm CO2, and high light(mg CO2/m2-s)",
    "SLAVR Specific leaf area of cultivar under standard growth conditions (cm2/g)",
    "SIZLF Maximum size of full leaf (three leaflets) (cm2)",
    "XFRT  Maximum fraction of daily growth that is partitioned to seed + shell",
    "WTPSD Maximum weight per seed (g)",
    "SFDUR Seed filling duration for pod cohort at standard growth conditions (photothermal days)",
    "SDPDV Average seed per pod under standard growing conditions (#/pod)",
    "PODUR Time required for cultivar to reach final pod load under optimal conditions (photothermal days)"};

const Lines kWheat = {
    kWheatP1V, kWheatP1D,
    "P5 Grain filling (excluding lag) phase duration (degree C day)",
    kWheatG1, kWheatG2, kWheatG3,
    "PHINT Interval between successive leaf tip appearances (degree days)"};

const Lines kBarley = {
    kWheatP1V, kWheatP1D,
    "P5 Grain filling (excluding lag) phase duration (oC days)",
    kWheatG1, kWheatG2, kWheatG3,
    "PHINT Interval between successive leaf tip appearances (oC days)"};

// Has nine entries: PHINT is the 7th, so height and half biomass move to the 8th and 9th. The
// foxtail-style rows "millet-fox" and "millet-pro" use this list too.
const Lines kSorghum = {
    "P1 Thermal time from seedling emergence to the end of the juvenile phase ",
    "P2O Critical photoperiod or the longest day length (in hours) at which development occurs at a maximum rate.",
    kP2R,
    "P5 Thermal time (oC days above 8 oC base temperature) from beginning of grain fill (3-4 days after flowering) "
    "to physiological maturity.",
    kG1Leaf,
    "G2 Scaler for partitioning of assimilates to the panicle (head).",
    "PHINT Phylochron interval; the interval in thermal time (degree days) between successive leaf tip appearances.",
    kHeight, kHalfBiomass};

// Same layout as kSorghum, but the thermal times count from a base of 10 oC instead of 8, so the
// two lists cannot be merged.
const Lines kPearlMillet = {
    "P1 Thermal time from seedling emergence to end of juvenile phase (oC days above 10 oC base temperature).",
    "P2O Critical photoperiod (longest day length [hrs]) at which development occurs at maximum rate. Values above "
    "P20, development rate is reduced.",
    kP2R,
    "P5 Thermal time (oC days above 10 oC base temperature) from beginning of grain fill (3-4 days after flowering) "
    "to physiological maturity.",
    kG1Leaf,
    "G4 Scaler for partitioning of assimilates to the panicle (head).",
    "PHINT Phylochron interval; the interval in thermal time (oC days) between successive leaf tip appearances.",
    kHeight, kHalfBiomass};

const Lines kPotato = {
    "G2 Leaf area expansion rate in degree days",
    "G3 Potential tuber growth rate",
    "G4 Currently not used in the model",
    "PD Index that supresses tuber growth during the period that immediately follows tuber induction",
    "P2 Index that relates photoperiod response to tuber initiation",
    "TC Upper critical temperature for tuber intitiation"};

// The row index is the species number. kDefaults and the fixed returns of DssatSpeciesOfName hold
// such numbers as plain integers, so inserting or moving a row means changing them as well.
const DssatSpecies kSpecies[kDssatSpeciesRows] = {
    {"maize", "mzcer040.cul", "mzdssat.qvx", "*MAIZE GENOTYPE COEFFICIENTS", &kMaize},
    {"soybean", "sbgro040.cul", "sbdssat.qvx", "*SOYBEAN GENOTYPE COEFFICIENTS", &kCropgro},
    {"wheat", "whcer040.cul", "whdssat.qvx", "*WHEAT GENOTYPE COEFFICIENTS", &kWheat},
    {"sorghum", "sgcer040.cul", "sgdssat.qvx", "*SORGHUM GENOTYPE COEFFICIENTS", &kSorghum},
    {"potato", "ptsub040.cul", "ptdssat.qvx", "*POTATO GENOTYPE COEFFICIENTS", &kPotato},
    {"millet-prl", "mlcer040.cul", "mldssat.qvx", "*MILLET GENOTYPE COEFFICIENTS", &kPearlMillet},
    {"barley", "bacer040.cul", "badssat.qvx", "*BARLEY GENOTYPE COEFFICIENTS", &kBarley},
    {"drybean", "bngro040.cul", "bndssat.qvx", "*DRY BEAN GENOTYPE COEFFICIENTS", &kCropgro},
    {"fababean", "fbgro040.cul", "fbdssat.qvx", "*FABA BEAN GENOTYPE COEFFICIENTS", &kCropgro},
    {"velvetbean", "vbgro040.cul", "vbdssat.qvx", "*VELVET BEAN GENOTYPE COEFFICIENTS", &kCropgro},
    {"brachiaria", "brgro040.cul", "brdssat.qvx", "*BRACHIARIA GENOTYPE COEFFICIENTS", &kCropgro},
    {"cabbage", "cbgro040.cul", "cbdssat.qvx", "*CABBAGE GENOTYPE COEFFICIENTS", &kCropgro},
    {"chickpea", "chgro040.cul", "chdssat.qvx", "*CHICKPEA GENOTYPE COEFFICIENTS", &kCropgro},
    {"cowpea", "cpgro040.cul", "cpdssat.qvx", "*COWPEA GENOTYPE COEFFICIENTS", &kCropgro},
    {"peanut", "pngro040.cul", "pndssat.qvx", "*PEANUT GENOTYPE COEFFICIENTS", &kCropgro},
    {"pepper", "prgro040.cul", "prdssat.qvx", "*PEPPER GENOTYPE COEFFICIENTS", &kCropgro},
    {"tomato", "tmgro040.cul", "tmdssat.qvx", "*TOMATO GENOTYPE COEFFICIENTS", &kCropgro},
    {"cotton", "cogro040.cul", "codssat.qvx", "*COTTON GENOTYPE COEFFICIENTS", &kCropgro},
    {"bahia", "g0gro040.cul", "g0dssat.qvx", "*BAHIA GENOTYPE COEFFICIENTS", &kCropgro},
    {"millet-fox", "mxcer040.cul", "mxdssat.qvx", "*MILLET-FOX GENOTYPE COEFFICIENTS ADAPTED FROM SORGHUM",
     &kSorghum},
    {"millet-pro", "mocer040.cul", "modssat.qvx", "*MILLET-PRO GENOTYPE COEFFICIENTS ADAPTED FROM SORGHUM",
     &kSorghum},
    {"triticale", "trcer040.cul", "trdssat.qvx", "*TRITICALE GENOTYPE COEFFICIENTS ADAPTED FROM WHEAT", &kWheat},
    {"canola", "cagro040.cul", "cadssat.qvx", "*CANOLA GENOTYPE COEFFICIENTS", &kCropgro},
    {"sugarbeet", "bscer040.cul", "bsdssat.qvx", "*SUGARBEET GENOTYPE COEFFICIENTS", &kSugarBeet},
    {"sunflower", "sugro040.cul", "sudssat.qvx", "*SUNFLOWER GENOTYPE COEFFICIENTS", &kCropgro},
    {"alfalfa", "alfrm040.cul", "aldssat.qvx", "*ALFALFA GENOTYPE COEFFICIENTS", &kCropgro},
    {"bermudagrass", "bmfrm040.cul", "bmdssat.qvx", "*BERMUDAGRASS GENOTYPE COEFFICIENTS", &kCropgro},
    {"oilcrop-sun", "sfcer040.cul", "sfdssat.qvx", "*OILCROP-SUN GENOTYPE COEFFICIENTS", &kMaize},
    {"", "aptre040.cul", "apdssat.qvx", "*APPLE GENOTYPE COEFFICIENTS", &kCropgro},
};

// The crop models' fixed coefficient counts and the defaults of plant
// height and half-height biomass (0 = no default at that position).
struct ModelDefaults {
    int species;
    int count;
    // Defaults for the 7th, 8th and 9th coefficient, that is, indexes 6, 7 and 8.
    float d7, d8, d9;
};
// Rows 0, 23 and 27 (maize, sugarbeet, oilcrop-sun) keep 8 coefficients with height 7th; rows 3,
// 5, 19 and 20 (sorghum and the millets) keep 9 with height 8th, hence their d7 of 0. A species
// not listed has neither a fixed count nor defaults.
const ModelDefaults kDefaults[] = {
    {0, 8, 244.6f, 43.07f, 0},   {23, 8, 35.0f, 23.07f, 0},  {27, 8, 144.6f, 43.07f, 0},
    {3, 9, 0, 93.14f, 19.39f},   {5, 9, 0, 93.14f, 9.7f},     {19, 9, 0, 93.7f, 1.92f},
    {20, 9, 0, 93.7f, 1.92f},
};

// Longest cultivar line that is read: 259 characters pass, 260 do not.
const std::size_t kMaxLine = 259;

} // namespace

// A row out of range yields row 0, maize. The -1 that DssatSpeciesOfName gives for an unknown name
// would therefore turn into maize here, so test for it before the lookup.
const DssatSpecies& DssatSpeciesRow(int row)
{
    return kSpecies[row < 0 || row >= kDssatSpeciesRows ? 0 : row];
}

int DssatSpeciesOfName(const std::string& name)
{
    // Two names the table does not hold as such: "millet" means the "millet-prl" row, and the
    // apple row has an empty name that the loop could not match.
    if (name == "millet")
        return 5;
    if (name == "apple")
        return 28;
    for (int i = 0; i < kDssatNamedSpecies; ++i)
        if (name == kSpecies[i].name)
            return i;
    return -1;
}

// A name that is too long is cut to its column width; a shorter one is not padded, and the ecotype
// is kept at whatever length it has.
CCultivar::CCultivar(std::string name, std::string ecotype, int species)
    : m_species(species), m_ecotype(std::move(ecotype)), m_name(std::move(name))
{
    if (m_name.size() > kCultivarNameWidth)
        m_name.resize(kCultivarNameWidth);
}

// An index out of range reads as 0, which CloneWithDefaults treats like a missing value.
float CCultivar::GetCoefficient(int i) const
{
    return i >= 0 && i < kMaxCoefficients ? m_coefficients[std::size_t(i)] : 0.0f;
}

// Clamps the count to 0..kMaxCoefficients and clears what lies behind it, so raising the count
// again later brings up zeros and not the old values.
void CCultivar::SetCount(int n)
{
    m_count = n < 0 ? 0 : n > kMaxCoefficients ? kMaxCoefficients : n;
    for (int i = m_count; i < kMaxCoefficients; ++i)
        m_coefficients[std::size_t(i)] = 0;
}

// Appends at the current count; once the record is full, further values are dropped without
// notice.
void CCultivar::AddCoefficient(float v)
{
    if (m_count < kMaxCoefficients)
        m_coefficients[std::size_t(m_count++)] = v;
}

// Leaves the count alone: a value set at or past it is stored, but BuildCultivarLine does not
// write it until the count covers it.
void CCultivar::SetCoefficient(int i, float v)
{
    if (i >= 0 && i < kMaxCoefficients)
        m_coefficients[std::size_t(i)] = v;
}

std::string CCultivar::FormatCoefficient(float v)
{
    // Infinity and NaN cannot be scaled and rounded, so they come out as their printf text.
    if (!std::isfinite(v))
        return nivor::StrFormat("%f", double(v));
    // As many decimals as the five characters hold, rounded half away from
    // zero: cutting the six-decimal text instead would turn 35.51
    // (35.509998 in single precision) into 35.50, 12345.6 into 12345 and
    // -0.00004 into "-0.00". A value whose rounded whole number needs more
    // than five characters keeps them all; CoefficientFits refuses it.
    std::string s;
    // Tries 4 decimals first and drops one at a time until the text fits: 244.6 fails as
    // "244.6000", "244.600" and "244.60", then fits as "244.6".
    for (int decimals = 4; decimals >= 0; --decimals) {
        const double scale = std::pow(10.0, decimals);
        // Rounds from v itself on each pass, so errors do not add up. The length is tested after
        // rounding because a carry can add a digit: 99.996 becomes "100.00" at two decimals, too
        // long, and ends as "100.0".
        double r = std::round(double(v) * scale) / scale;
        if (r == 0)
            r = 0; // no "-0.000"
        // Without decimals a short number gets its point back to fill the field: 1234.5 rounds to
        // 1235 and is written "1235.".
        s = nivor::StrFormat("%.*f", decimals, r);
        if (decimals == 0 && s.size() < 5)
            s += ".";
        if (s.size() <= 5)
            return s;
    }
    // Reached only when even the whole number is too long, such as "123456".
    return s;
}

bool CCultivar::CoefficientFits(float v)
{
    // Must come before the length test, which the short text "inf" would pass.
    if (!std::isfinite(v))
        return false;
    const std::string text = FormatCoefficient(v);
    // A value other than 0 that rounds to 0 would be no value at all: read
    // back, a zero coefficient takes the model's default where it has one.
    return text.size() <= 5 && (v == 0 || text.find_first_not_of("-0.") != std::string::npos);
}

// Joins name and ecotype as they are held, without padding. ParseCultivarLines cuts by column, so
// the line reads back the same only if both already have their full widths.
std::string CCultivar::BuildCultivarLine() const
{
    std::string line = m_name + m_ecotype + " ";
    for (int i = 0; i < m_count; ++i)
        line += FormatCoefficient(m_coefficients[std::size_t(i)]) + " ";
    return line;
}

namespace {

// The coefficients a species' cultivar keeps (CloneWithDefaults): its crop
// model's count, else all the record holds.
int KeptCoefficients(int species)
{
    // Must name the same count CloneWithDefaults uses; otherwise the parser would accept
    // coefficients that the clone then cuts off.
    for (const ModelDefaults& m : kDefaults)
        if (m.species == species)
            return m.count;
    return kMaxCoefficients;
}

bool IsNoteLine(const std::string& line)
{
    // Only the very first character counts, so an indented "!" does not make a note line.
    return !line.empty() && (line[0] == '!' || line[0] == '*' || line[0] == '@');
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace

// Appends the cultivars of `text` to `out`. Lines that cannot be taken are counted in `unread` and
// reading goes on; a coefficient that is no valid number ends the call with an error and leaves
// `out` untouched.
CultivarRead ParseCultivarLines(const std::string& text, const std::string& fileName, int species,
                                std::vector<CCultivar>& out)
{
    std::vector<CCultivar> read;
    CultivarRead result;
    const auto where = [&](std::size_t n) { return fileName + ":" + std::to_string(n + 1) + ": "; };
    // A line not read is counted, so that a save asks before it drops it.
    const auto notRead = [&](std::size_t n, const std::string& what) {
        // Keeps the message of the first such line only, while the count covers them all.
        if (result.error.empty())
            result.error = where(n) + what;
        ++result.unread;
    };
    const int kept = KeptCoefficients(species);
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::string endedBy; // why the cultivars ended, once they have
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // Tested before the end check, so notes between or after the cultivars neither end them
        // nor count as unread.
        if (IsNoteLine(line))
            continue;
        // Once set, endedBy stays set: later lines are only checked for content that would be
        // lost, and blank ones pass silently.
        if (!endedBy.empty()) {
            if (!IsBlankLine(line))
                notRead(n, "a cultivar line after " + endedBy + " is not read");
            continue;
        }
        if (line.empty()) {
            endedBy = "the blank line " + std::to_string(n + 1);
            continue;
        }
        // Also guarantees that substr(30) below starts inside the line. A line of a few blanks
        // ends the cultivars too, but is not counted as unread.
        if (line.size() <= 30) {
            endedBy = "the short line " + std::to_string(n + 1);
            if (!IsBlankLine(line))
                notRead(n, "a line of 30 characters or fewer ends the cultivars; it is not read");
            continue;
        }
        if (line.size() > kMaxLine) {
            notRead(n, "a line longer than " + std::to_string(kMaxLine) + " characters is not read");
            continue;
        }
        CCultivar c(line.substr(0, kCultivarNameWidth), line.substr(kCultivarNameWidth, kEcotypeWidth), species);
        const std::vector<std::string> words = nivor::DssatWords(line.substr(30));
        // Counts the leading words to read as coefficients. With "1.0 2.0 !x 5" that is 2; a "!"
        // anywhere in a later word stops the count, while a first word holding one still goes to
        // ParseFloat.
        std::size_t numbers = 0;
        // A note after the numbers ends them; the first word is always one.
        while (numbers < words.size() && (numbers == 0 || words[numbers].find('!') == std::string::npos))
            ++numbers;
        // For maize, 9 numbers exceed the 8 kept. The whole line is reported instead of being
        // shortened, so no value vanishes unseen.
        if (numbers > std::size_t(kept)) {
            notRead(n, "\"" + c.GetName() + "\" holds " + std::to_string(numbers) + " coefficients; its species keeps " +
                           std::to_string(kept) + ", so the line is not read");
            continue;
        }
        for (std::size_t k = 0; k < numbers; ++k) {
            const std::string& word = words[k];
            float v = 0;
            const NumberStatus s = ParseFloat(word, v);
            if (s != NumberStatus::Ok)
                return {false, where(n) + "coefficient " + std::to_string(k + 1) + " of \"" + c.GetName() +
                                   "\": " + DescribeNumberProblem(s, word)};
            c.AddCoefficient(v);
        }
        read.push_back(c);
    }
    // Gathered in `read` until here so that a failure halfway adds nothing to the caller's list.
    out.insert(out.end(), read.begin(), read.end());
    return result;
}

// Copies a cultivar at its crop model's count. A maize with 6 coefficients becomes one with 8, the
// last two 244.6 and 43.07; numbers beyond the model's count are left out. A species without a
// model keeps its count and values.
CCultivar CloneWithDefaults(const CCultivar& source)
{
    CCultivar c(source.GetName(), source.GetEcotype(), source.GetSpecies());
    const ModelDefaults* d = nullptr;
    for (const ModelDefaults& m : kDefaults)
        if (m.species == source.GetSpecies())
            d = &m;
    const int count = d ? d->count : source.GetCount();
    for (int i = 0; i < count; ++i) {
        float v = source.GetCoefficient(i);
        const float def = !d ? 0.0f : i == 6 ? d->d7 : i == 7 ? d->d8 : i == 8 ? d->d9 : 0.0f;
        // Written as !(v > 0) so that zero, negative values and NaN all take the default; a
        // positive value is kept.
        if (def > 0 && !(v > 0))
            v = def;
        c.AddCoefficient(v);
    }
    return c;
}
