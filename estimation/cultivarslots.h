#ifndef ESTIMATION_CULTIVARSLOTS_H
#define ESTIMATION_CULTIVARSLOTS_H

// The cultivar coefficients of up to five calibrated crops, as a cultivar page
// holds them: per coefficient and crop slot a lower bound, an initial value,
// an upper bound and a Fit flag, and per slot the crop model type and the
// position of the crop in the page's sorted crop list. Independent of the
// record the page stores into.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CPestSettings;

inline constexpr int kCultivarCoefficients = 29;
inline constexpr int kCropSlots = 5;

// P1, P1D, P1V, P2, P2O, P2R, P5, PHINT, CSDL, PPSEN, EMFL, FLSH, FLSD, SDPM,
// FLLF, G1, G2, G3, SDPDV, LFMAX, PODUR, SFDUR, SLAVR, SIZLF, WTPSD, XFRT, G4,
// PD, TC.
enum Coefficient : int {
    kP1, kP1D, kP1V, kP2, kP2O, kP2R, kP5, kPHINT, kCSDL, kPPSEN, kEMFL, kFLSH, kFLSD, kSDPM, kFLLF,
    kG1, kG2, kG3, kSDPDV, kLFMAX, kPODUR, kSFDUR, kSLAVR, kSIZLF, kWTPSD, kXFRT, kG4, kPD, kTC,
};
const char* CoefficientName(int c);

// 0 none; 1 maize family, 2 wheat family, 3 grain legumes, 4 sorghum family,
// 5 millet, 6 potato: from the codes in the cultivar file's name.
int CropModelTypeFromFileName(const std::string& fileName);
// The coefficients on a cultivar line of the type, in file order.
const std::vector<int>& CultivarLineColumns(int type);
// Whether the type lets the user bound and fit the coefficient.
bool IsEditableForType(int type, int coefficient);

struct CultivarSlots {
    double lower[kCultivarCoefficients][kCropSlots]{};
    double initial[kCultivarCoefficients][kCropSlots]{};
    double upper[kCultivarCoefficients][kCropSlots]{};
    int32_t fit[kCultivarCoefficients][kCropSlots]{};
    int32_t type[kCropSlots]{};
    int32_t listIndex[kCropSlots]{};

    bool HasBounds(int slot) const;
    // Default bounds of the slot's type, widened to the initial values; the
    // coefficients the type does not use get 0 to 0.
    void GenerateRanges(int slot);
    // Slot s leaves: the later slots move up one, the last of `used` slots and
    // the last model type are emptied.
    void RemoveSlot(int s, int used);
    // askCancel(message) is true when the user chose Cancel: the check stops.
    bool CheckRanges(const std::function<bool(const std::string&)>& askCancel) const;
    // Crops to calibrate: up to the last slot with bounds among `tabs` slots,
    // none when slot 0 has no bounds (its type is then cleared).
    int CountCalibratedCrops(int tabs);
};

// The settings record's cultivar block.
void LoadCultivarSlots(CultivarSlots& slots, const CPestSettings& s);
bool CultivarSlotsDiffer(const CultivarSlots& slots, const CPestSettings& s);
void StoreCultivarSlots(const CultivarSlots& slots, CPestSettings& s);

#endif
