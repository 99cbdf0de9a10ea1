/*
 * Copies the cultivar block between the settings record and the slots, in both directions through
 * one table of member pointers. Because load and store walk that table with the same coefficient
 * number, each coefficient returns to the fields it came from.
 */
#include "distinput/cultivarrecord.h"

#include "shared/distinputsettings.h"

namespace {

struct CoefficientFields {
    double (CDistInputSettings::*initial)[5];
    double (CDistInputSettings::*minimum)[5];
    double (CDistInputSettings::*maximum)[5];
    uint8_t (CDistInputSettings::*vary)[5];
};

// The kFields entries are matched to the slots by position alone, so swapping two of them would
// still compile but put one coefficient's values in another's slots.
#define COEF(X)                                                                                                        \
    {&CDistInputSettings::adInit##X, &CDistInputSettings::adMin##X, &CDistInputSettings::adMax##X,                      \
        &CDistInputSettings::abVary##X}
// In the order of the Coefficient enumeration.
const CoefficientFields kFields[kCultivarCoefficients] = {COEF(P1), COEF(P1D), COEF(P1V), COEF(P2), COEF(P2O),
    COEF(P2R), COEF(P5), COEF(PHINT), COEF(CSDL), COEF(PPSEN), COEF(EMFL), COEF(FLSH), COEF(FLSD), COEF(SDPM),
    COEF(FLLF), COEF(G1), COEF(G2), COEF(G3), COEF(SDPDV), COEF(LFMAX), COEF(PODUR), COEF(SFDUR), COEF(SLAVR),
    COEF(SIZLF), COEF(WTPSD), COEF(XFRT), COEF(G4), COEF(PD), COEF(TC)};
#undef COEF

} // namespace

void LoadCultivarSlots(CultivarSlots& slots, const CDistInputSettings& s)
{
    for (int c = 0; c < kCultivarCoefficients; ++c)
        for (int k = 0; k < kCropSlots; ++k) {
            slots.lower[c][k] = (s.*kFields[c].minimum)[k];
            slots.initial[c][k] = (s.*kFields[c].initial)[k];
            slots.upper[c][k] = (s.*kFields[c].maximum)[k];
            // A nonzero mark is loaded as 1, and the store normalizes it the same way on the way
            // back.
            slots.fit[c][k] = (s.*kFields[c].vary)[k] != 0 ? 1 : 0;
        }
    for (int k = 0; k < kCropSlots; ++k) {
        slots.type[k] = s.anCropModelType[k];
        slots.listIndex[k] = s.anCultivarIndex[k];
    }
}

void StoreCultivarSlots(const CultivarSlots& slots, CDistInputSettings& s)
{
    for (int k = 0; k < kCropSlots; ++k) {
        bool varied = false;
        for (int c = 0; c < kCultivarCoefficients; ++c) {
            (s.*kFields[c].minimum)[k] = slots.lower[c][k];
            (s.*kFields[c].initial)[k] = slots.initial[c][k];
            (s.*kFields[c].maximum)[k] = slots.upper[c][k];
            (s.*kFields[c].vary)[k] = slots.fit[c][k] != 0 ? 1 : 0;
            // Marks of all coefficients count here, even of one the crop's model type does not
            // use; IsCropVaried looks at the type's own coefficients as well.
            varied = varied || slots.fit[c][k] != 0;
        }
        s.anCropModelType[k] = slots.type[k];
        s.anCultivarIndex[k] = slots.listIndex[k];
        s.abCropVaried[k] = varied ? 1 : 0;
    }
}
