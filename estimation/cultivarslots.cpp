/*
 * Keeps the cultivar coefficients of five crop slots and copies them between the page's slots and
 * the settings record. One table of member pointers, indexed by coefficient, drives loading,
 * comparing and storing, so the three stay in step. The model type of a slot picks its default
 * bounds, and these bounds also decide which coefficients can be edited. Nonzero bounds mark a
 * slot as in use, which is what the crop count relies on.
 */
#include "estimation/cultivarslots.h"

#include "estimation/rangerules.h"
#include "shared/pestsettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

struct CoefficientFields {
    const char* name;
    double (CPestSettings::*initial)[5];
    double (CPestSettings::*lower)[5];
    double (CPestSettings::*upper)[5];
    uint8_t (CPestSettings::*fit)[5];
};

// COEF(P1) yields the name "P1" and pointers to P1Initial, P1Lower, P1Upper and P1Fit, so a
// settings member that lacks one of these suffixes does not compile.
#define COEF(X) {#X, &CPestSettings::X##Initial, &CPestSettings::X##Lower, &CPestSettings::X##Upper, &CPestSettings::X##Fit}
// The entries must follow the order of the Coefficient enum, because kFields[c] is looked up by
// enum value; a swap would exchange two coefficients in the record without a compile error.
const CoefficientFields kFields[kCultivarCoefficients] = {
    COEF(P1), COEF(P1D), COEF(P1V), COEF(P2), COEF(P2O), COEF(P2R), COEF(P5), COEF(PHINT), COEF(CSDL),
    COEF(PPSEN), COEF(EMFL), COEF(FLSH), COEF(FLSD), COEF(SDPM), COEF(FLLF), COEF(G1), COEF(G2), COEF(G3),
    COEF(SDPDV), COEF(LFMAX), COEF(PODUR), COEF(SFDUR), COEF(SLAVR), COEF(SIZLF), COEF(WTPSD), COEF(XFRT),
    COEF(G4), COEF(PD), COEF(TC)};

struct Bound {
    int coefficient;
    double lower, upper;
};

// Default bounds by model type, with row type - 1 of the table. A type outside 1 to 6 gets the
// empty list, so nothing is editable for it and GenerateRanges leaves its slot without bounds.
const std::vector<Bound>& DefaultBounds(int type)
{
    static const std::vector<Bound> none;
    static const std::vector<Bound> table[6] = {
        {{kP1, 100, 450}, {kP2, 0.01, 2}, {kP5, 600, 1000}, {kPHINT, 38, 55}, {kG2, 440, 1000}, {kG3, 5, 16}},
        {{kP1V, 0.01, 60}, {kP1D, 1, 100}, {kP5, 170, 600}, {kPHINT, 60, 100}, {kG1, 15, 30}, {kG2, 20, 60},
            {kG3, 1, 2.5}},
        {{kCSDL, 11, 15}, {kPPSEN, 0.129, 0.349}, {kEMFL, 15, 29}, {kFLSH, 5, 10}, {kFLSD, 11, 16},
            {kSDPM, 27, 38}, {kFLLF, 15, 35}, {kLFMAX, 0.9, 1.4}, {kSLAVR, 300, 400}, {kSIZLF, 140, 230},
            {kXFRT, 0.1, 1}, {kWTPSD, 0.153, 0.195}, {kSFDUR, 17, 26}, {kSDPDV, 1.9, 2.4}, {kPODUR, 8, 12}},
        {{kP1, 100, 500}, {kP2O, 12.5, 16}, {kP2R, 1, 300}, {kP5, 300, 650}, {kPHINT, 38, 55}, {kG1, 0.01, 20},
            {kG2, 1, 8}},
        {{kP1, 100, 500}, {kP2O, 12.5, 16}, {kP2R, 1, 300}, {kP5, 300, 650}, {kPHINT, 38, 55}, {kG1, 0.01, 20},
            {kG4, 0.01, 1}},
        {{kP2, 0.01, 2}, {kG2, 500, 3000}, {kG3, 5, 35}, {kPD, 0.01, 10}, {kTC, 0.01, 30}},
    };
    return type >= 1 && type <= 6 ? table[type - 1] : none;
}


} // namespace

const char* CoefficientName(int c)
{
    return c >= 0 && c < kCultivarCoefficients ? kFields[c].name : "";
}

int CropModelTypeFromFileName(const std::string& fileName)
{
    std::string name = fileName;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    static const std::vector<std::vector<std::string>> codes = {
        {"mz", "bs", "sf"}, {"wh", "ba", "tr"}, {"gro", "frm"}, {"mo", "mx", "sg"}, {"ml"}, {"pt"}};
    // The first type with a matching code wins, wherever in the name the code stands, so a name
    // holding both "mz" and "wh" gives 1.
    for (size_t t = 0; t < codes.size(); ++t)
        for (const std::string& code : codes[t])
            if (name.find(code) != std::string::npos)
                return int(t) + 1;
    return 0;
}

const std::vector<int>& CultivarLineColumns(int type)
{
    static const std::vector<int> none;
    static const std::vector<int> columns[6] = {
        {kP1, kP2, kP5, kG2, kG3, kPHINT},
        {kP1V, kP1D, kP5, kG1, kG2, kG3, kPHINT},
        {kCSDL, kPPSEN, kEMFL, kFLSH, kFLSD, kSDPM, kFLLF, kLFMAX, kSLAVR, kSIZLF, kXFRT, kWTPSD, kSFDUR, kSDPDV,
            kPODUR},
        {kP1, kP2O, kP2R, kP5, kG1, kG2, kPHINT},
        {kP1, kP2O, kP2R, kP5, kG1, kG4, kPHINT},
        {kG2, kG3, kG4, kPD, kP2, kTC},
    };
    return type >= 1 && type <= 6 ? columns[type - 1] : none;
}

// A coefficient is editable exactly when the type has default bounds for it. This is narrower than
// the line's columns: potato lines carry G4, yet type 6 has no bounds for it.
bool IsEditableForType(int type, int coefficient)
{
    for (const Bound& b : DefaultBounds(type))
        if (b.coefficient == coefficient)
            return true;
    return false;
}

bool CultivarSlots::HasBounds(int slot) const
{
    for (int c = 0; c < kCultivarCoefficients; ++c)
        if (lower[c][slot] != 0 || upper[c][slot] != 0)
            return true;
    return false;
}

// Needs type[slot] and the initial values to be set first. For type 1 the default P1 bounds are
// 100 to 450: an initial value of 50 gives 50 to 450, and 500 gives 100 to 500.
void CultivarSlots::GenerateRanges(int slot)
{
    // Clearing all coefficients first removes bounds left over from a former type of the slot.
    for (int c = 0; c < kCultivarCoefficients; ++c)
        lower[c][slot] = upper[c][slot] = 0;
    for (const Bound& b : DefaultBounds(type[slot])) {
        const double v = initial[b.coefficient][slot];
        lower[b.coefficient][slot] = std::min(b.lower, v);
        upper[b.coefficient][slot] = std::max(b.upper, v);
    }
}

// With s = 1 and used = 3, slot 2 is copied into slot 1 and slot 2 is then zeroed; slot 0 stays as
// it is.
void CultivarSlots::RemoveSlot(int s, int used)
{
    for (int k = s; k <= used - 2 && k + 1 < kCropSlots; ++k)
        for (int c = 0; c < kCultivarCoefficients; ++c) {
            lower[c][k] = lower[c][k + 1];
            initial[c][k] = initial[c][k + 1];
            upper[c][k] = upper[c][k + 1];
            fit[c][k] = fit[c][k + 1];
        }
    // Capped at the array size; with used = 0 there is no last slot and nothing is zeroed.
    const int last = std::min(used, kCropSlots) - 1;
    if (last >= 0)
        for (int c = 0; c < kCultivarCoefficients; ++c)
            lower[c][last] = initial[c][last] = upper[c][last] = 0, fit[c][last] = 0;
    // Types and list positions move up through all five slots, whatever `used` is, unlike the
    // coefficients above.
    for (int k = s; k < kCropSlots - 1; ++k) {
        type[k] = type[k + 1];
        listIndex[k] = listIndex[k + 1];
    }
    type[kCropSlots - 1] = 0;
    listIndex[kCropSlots - 1] = 0;
}

// Looks only at coefficients marked to fit. Returns true when the user cancelled, and false when
// no range was invalid or each message was answered with OK.
bool CultivarSlots::CheckRanges(const std::function<bool(const std::string&)>& askCancel) const
{
    for (int slot = 0; slot < kCropSlots; ++slot)
        for (int c = 0; c < kCultivarCoefficients; ++c) {
            if (fit[c][slot] == 0 || !IsRangeInvalid(lower[c][slot], upper[c][slot], initial[c][slot]))
                continue;
            char text[300];
            std::snprintf(text, sizeof text,
                "Error with crop #%d Ranges.\nCancel to correct these values, or OK to continue (NOT "
                "recommended).\n or Delete the qvzzzz.005 file from the scenario",
                slot + 1);
            if (askCancel(text))
                return true;
            // One message per crop is enough: after OK the check goes on with the next slot.
            break;
        }
    return false;
}

// Slots are counted up to the last one with bounds, gaps included: bounds in slots 0 and 2 among
// four tabs give 3.
int CultivarSlots::CountCalibratedCrops(int tabs)
{
    int count = 0;
    for (int i = std::min(tabs, kCropSlots) - 1; i >= 0; --i)
        if (HasBounds(i)) {
            count = i + 1;
            break;
        }
    // Slot 0 decides even when later slots have bounds, and this step changes the slots, so the
    // count has to be taken before they are stored.
    if (!HasBounds(0)) {
        count = 0;
        type[0] = 0;
    }
    return count;
}

void LoadCultivarSlots(CultivarSlots& slots, const CPestSettings& s)
{
    for (int c = 0; c < kCultivarCoefficients; ++c)
        for (int k = 0; k < kCropSlots; ++k) {
            slots.lower[c][k] = (s.*kFields[c].lower)[k];
            slots.initial[c][k] = (s.*kFields[c].initial)[k];
            slots.upper[c][k] = (s.*kFields[c].upper)[k];
            slots.fit[c][k] = (s.*kFields[c].fit)[k] != 0 ? 1 : 0;
        }
    for (int k = 0; k < kCropSlots; ++k) {
        slots.type[k] = s.CropModelType[k];
        slots.listIndex[k] = s.CropListIndex[k];
    }
}

// Exact comparison of doubles works here because loading copies them unchanged, so untouched slots
// compare equal. Fit flags are compared as zero or nonzero, since loading reduces them to 0 or 1.
bool CultivarSlotsDiffer(const CultivarSlots& slots, const CPestSettings& s)
{
    for (int c = 0; c < kCultivarCoefficients; ++c)
        for (int k = 0; k < kCropSlots; ++k)
            if (slots.lower[c][k] != (s.*kFields[c].lower)[k] || slots.initial[c][k] != (s.*kFields[c].initial)[k]
                || slots.upper[c][k] != (s.*kFields[c].upper)[k]
                || (slots.fit[c][k] != 0) != ((s.*kFields[c].fit)[k] != 0))
                return true;
    for (int k = 0; k < kCropSlots; ++k)
        if (slots.type[k] != s.CropModelType[k] || slots.listIndex[k] != s.CropListIndex[k])
            return true;
    return false;
}

void StoreCultivarSlots(const CultivarSlots& slots, CPestSettings& s)
{
    for (int k = 0; k < kCropSlots; ++k) {
        // CalibrateCrop is derived afresh at each store: 1 as soon as one coefficient of the slot
        // is marked to fit, otherwise 0.
        s.CalibrateCrop[k] = 0;
        for (int c = 0; c < kCultivarCoefficients; ++c) {
            (s.*kFields[c].lower)[k] = slots.lower[c][k];
            (s.*kFields[c].upper)[k] = slots.upper[c][k];
            (s.*kFields[c].initial)[k] = slots.initial[c][k];
            (s.*kFields[c].fit)[k] = slots.fit[c][k] != 0 ? 1 : 0;
            if (slots.fit[c][k] != 0)
                s.CalibrateCrop[k] = 1;
        }
        s.CropListIndex[k] = slots.listIndex[k];
        s.CropModelType[k] = slots.type[k];
    }
}
