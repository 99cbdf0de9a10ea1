#ifndef DISTINPUT_CULTIVARGROUPS_H
#define DISTINPUT_CULTIVARGROUPS_H

// The cultivar coefficients a distributed-input run can vary, and the crop tabs grouped by the
// cultivar file they share. Crop tabs that share a cultivar file form one group k = 1, 2, ...:
// its sampling file "DistInput/lhscul<k>.dat", its templates "DistInput/cul<k>.tpl",
// "p2pcul<k>.tpl", "p2pcul<k>.in" and its case files "DistInput/Input/cul<k>case<n>.par" all
// carry the same k, so the sampler, the templates, the case runner and the result pages agree.
// Plain C++.

#include "shared/distinputsettings.h"

#include <cstdint>
#include <string>
#include <vector>

// One coefficient of a crop model type: its code on a cultivar line and in parameter names
// ("p1" -> "1p1" for crop tab 1), and its fields in the settings record.
struct DistCoefficient {
    const char* code;
    double (CDistInputSettings::*init)[5];
    double (CDistInputSettings::*lower)[5];
    double (CDistInputSettings::*upper)[5];
    uint8_t (CDistInputSettings::*vary)[5];
};

// The coefficients of model type 1..6 in cultivar-line order (6, 7, 15, 7, 7, 6 of them); the
// sampler and the templates both use this one list. Empty outside 1..6.
const std::vector<DistCoefficient>& DistCoefficientsOfType(int type);

// True when crop tab `crop` (0-based, below nCrops) is marked varied and has a varied
// coefficient of its model type.
bool IsCropVaried(const CDistInputSettings& s, int crop);

struct DistCultivarGroup {
    std::string file;               // cultivar file name, relative to the scenario folder
    std::vector<int> crops;         // crop tabs, 0-based, in the order they joined
    std::vector<std::string> names; // their crop names
    std::vector<std::string> lines; // their crop-selection lines
};

// The crop tabs grouped by cultivar file. `cropList` is the crop-selection file's lines, each
// followed by a tab; a crop's selection line is the entry at its anCultivarIndex among the lines
// whose first five characters read as a number above 2000 (file order). The crop's file is that
// of the first crop name of DefaultCultivarFiles() the line holds. A group receiving a crop moves
// to the end, so the group that received a crop last gets the highest k.
std::vector<DistCultivarGroup> GroupVariedCrops(const CDistInputSettings& s, const std::string& cropList);

#endif
