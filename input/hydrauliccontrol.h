#ifndef INPUT_HYDRAULICCONTROL_H
#define INPUT_HYDRAULICCONTROL_H

// The Hydraulic Control page as plain values: surface crust, tile drains,
// high water table, bottom boundary, field saturation fraction, unit
// gradient flow, surface mixing and the management moisture threshold, and
// what its yes/no radios switch on and off. Yes/no radio indices: 0 = yes,
// 1 = no, -1 = none. Bottom boundary index: 0 constant head, 1 unit gradient
// flow, 2 constant flux (record value = index + 1).

#include <string>

struct CMasterp;

struct HydraulicControl {
    int crust = -1;
    float crustConductivity = 0; // cm/hr, 0..1000
    int drains = -1;
    float drainDepth = 0;   // cm, 0..10000
    float drainSpacing = 0; // cm, 0..10000
    float drainRadius = 0;  // cm, 0..10000
    int waterTable = -1;
    float leakage = 0; // cm/hr, 0..10000
    int bottom = -1;
    float fieldSaturation = 0; // 0..1
    int unitGradient = -1;
    float mixing = 4.4f;   // 1/cm, 0..100
    float threshold = 0;   // 0..1
};

HydraulicControl LoadHydraulicControl(const CMasterp& site);
void StoreHydraulicControl(const HydraulicControl& v, CMasterp& site);

// Which controls the radios enable: the crust conductivity with a crust, the
// three drain edits and the head gate button with drains, the leakage rate
// with a water table.
struct HydraulicControlEnables {
    bool crustConductivity = false;
    bool drainEdits = false;
    bool headGate = false;
    bool leakage = false;
};
HydraulicControlEnables ControlEnables(int crust, int drains, int waterTable);

// The controls a radio click changes besides enabling: the drain, water
// table and bottom boundary radios and four edits' texts.
struct ControlCascade {
    int drains = -1;
    int waterTable = -1;
    int bottom = -1;
    std::string drainDepth;
    std::string drainSpacing;
    std::string drainRadius;
    std::string fieldSaturation;
};

// Drains "Yes": drain values missing from the record (0 or less, whatever
// the edits show) get 1000 cm spacing, 20 cm radius and 10 cm depth, and a
// water table follows.
void DrainsYes(ControlCascade& c, const CMasterp& site);
// Water table "Yes": field saturation 1.0 and a constant-flux bottom.
void WaterTableYes(ControlCascade& c);
// Water table "No": field saturation 0.9, unit gradient flow, no drains.
void WaterTableNo(ControlCascade& c);

#endif
