#ifndef INPUT_PETOPTIONS_H
#define INPUT_PETOPTIONS_H

// The PET page as plain values: albedos, meteorology, resistance and crop
// coefficients, and the three switches of the surface energy balance (hourly
// ET time step, the heat-and-water module OMBER, the energy-flux module
// Zodeduv) with the rules that tie them together. The two modules exclude
// each other: whatever switches one on switches the other off.

#include <string>

struct CMasterp;

// Stress methods 3 and 4 work on OMBER's transpiration.
constexpr int kFirstOmberStressMethod = 3;
bool StressMethodNeedsOmber(int method);

struct PetSwitches {
    bool hourly = false;
    bool omber = false;
    bool zodeduv = false;
    int stressMethod = 0; // list index 0..4
};

struct PetOptions {
    float dryAlbedo = 0, wetAlbedo = 0, cropAlbedo = 0, residueAlbedo = 0;
    float windHeight = 0, sunshine = 0, panCoefficient = 0, plasticCover = 0;
    int soilResistance = 0;
    int petMethod = 0; // list index 0..2
    float kcInitial = 0, kcMax = 0;
    PetSwitches switches;
};

PetOptions LoadPetOptions(const CMasterp& site);
// Stores the values; a stress method that needs OMBER switches OMBER and
// the hourly step on (and Zodeduv off) on the way.
void StorePetOptions(PetOptions v, CMasterp& site);

inline constexpr const char* kHourlyNeededMessage =
    "OMBER model requires Hourly ET timestamps.\nPlease disable these options if you do not wish to use Hourly "
    "ET timestamps";
inline constexpr const char* kModulesExclusiveMessage = "Omber and Zodeduv cannot be enabled at the same time";

// The switches' events. Each returns the message to show ("" = none).
std::string HourlyYes(PetSwitches& s);
std::string HourlyNo(PetSwitches& s); // refused while a module is on
std::string OmberYes(PetSwitches& s);
std::string OmberNo(PetSwitches& s); // an OMBER stress method falls back to the first
std::string ZodeduvYes(PetSwitches& s);
std::string ZodeduvNo(PetSwitches& s);
std::string StressMethodChosen(PetSwitches& s, int method);

// What the switches show: OMBER's controls while OMBER is on, the canopy
// data button while either module is on.
inline bool OmberControlsShown(const PetSwitches& s) { return s.omber; }
inline bool CanopyButtonShown(const PetSwitches& s) { return s.omber || s.zodeduv; }
// The crop coefficients belong to the reference methods, not to the first.
inline bool CropCoefficientsEnabled(int petMethod) { return petMethod > 0; }

// The plastic cover as typed, limited to 0..1 (text that is no number: 0).
float ClampPlasticCover(const std::string& text);

#endif
