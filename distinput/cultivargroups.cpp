/*
 * Ties each crop model type to the cultivar coefficients it uses, and gathers the varied crop tabs
 * into groups that share a cultivar file. The tables hold member pointers, not values, so
 * IsCropVaried can go from a crop's type to its table and test that crop's marks in whichever
 * settings record it is given. GroupVariedCrops passes the tabs through that test, then uses the
 * selection line of each remaining tab to find its file and its group.
 */
#include "distinput/cultivargroups.h"

#include "estimation/pestfilewriter.h"
#include "shared/cultivarlists.h"

#include <algorithm>

namespace {

using S = CDistInputSettings;

#define COEF(code, K) DistCoefficient{code, &S::adInit##K, &S::adMin##K, &S::adMax##K, &S::abVary##K}

const std::vector<DistCoefficient> kType1 = {COEF("p1", P1), COEF("p2", P2), COEF("p5", P5),
                                             COEF("g2", G2), COEF("g3", G3), COEF("ph", PHINT)};
// The code pd selects the P1D fields here but the PD fields in kType6, so a code identifies a
// coefficient only together with its model type.
const std::vector<DistCoefficient> kType2 = {COEF("pv", P1V), COEF("pd", P1D), COEF("p5", P5), COEF("g1", G1),
                                             COEF("g2", G2),  COEF("g3", G3),  COEF("ph", PHINT)};
const std::vector<DistCoefficient> kType3 = {
    COEF("CS", CSDL),  COEF("PP", PPSEN), COEF("EM", EMFL),  COEF("FH", FLSH),  COEF("FD", FLSD),
    COEF("SD", SDPM),  COEF("FF", FLLF),  COEF("LF", LFMAX), COEF("SL", SLAVR), COEF("SI", SIZLF),
    COEF("XF", XFRT),  COEF("WT", WTPSD), COEF("SF", SFDUR), COEF("SP", SDPDV), COEF("PU", PODUR)};
const std::vector<DistCoefficient> kType4 = {COEF("p1", P1), COEF("Po", P2O), COEF("pr", P2R), COEF("p5", P5),
                                             COEF("g1", G1), COEF("g2", G2),  COEF("ph", PHINT)};
const std::vector<DistCoefficient> kType5 = {COEF("p1", P1), COEF("Po", P2O), COEF("pr", P2R), COEF("p5", P5),
                                             COEF("g1", G1), COEF("g4", G4),  COEF("ph", PHINT)};
const std::vector<DistCoefficient> kType6 = {COEF("g2", G2), COEF("g3", G3), COEF("g4", G4),
                                             COEF("pd", PD), COEF("p2", P2), COEF("tc", TC)};

#undef COEF

} // namespace

const std::vector<DistCoefficient>& DistCoefficientsOfType(int type)
{
    // Static because a reference to it is returned and must stay valid after the call.
    static const std::vector<DistCoefficient> none;
    switch (type) {
    case 1: return kType1;
    case 2: return kType2;
    case 3: return kType3;
    case 4: return kType4;
    case 5: return kType5;
    case 6: return kType6;
    default: return none;
    }
}

bool IsCropVaried(const CDistInputSettings& s, int crop)
{
    // The settings arrays have five entries, so a larger nCrops is cut to 5, and the range test
    // has to come before abCropVaried is read.
    if (crop < 0 || crop >= std::min(s.nCrops, 5) || !s.abCropVaried[crop])
        return false;
    for (const DistCoefficient& c : DistCoefficientsOfType(s.anCropModelType[crop]))
        if ((s.*c.vary)[crop])
            return true;
    return false;
}

std::vector<DistCultivarGroup> GroupVariedCrops(const CDistInputSettings& s, const std::string& cropList)
{
    const std::vector<std::string> listed = CPestFileWriter::DssatCropLines(cropList);
    std::vector<DistCultivarGroup> groups;
    for (int i = 0; i < std::min(s.nCrops, 5); ++i) {
        if (!IsCropVaried(s, i))
            continue;
        const int index = s.anCultivarIndex[i];
        const std::string line = index >= 0 && index < static_cast<int>(listed.size()) ? listed[index] : cropList;
        std::string file, name;
        if (const CropCultivarFile* f = CultivarFileOfCropLine(line)) {
            file = f->file;
            name = f->crop;
        }
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&file](const DistCultivarGroup& g) { return g.file.find(file) != std::string::npos; });
        // The group is copied before the erase, which invalidates the iterator, and then goes back
        // at the end. Tabs 0, 1 and 2 with files A, B and A give A{0}, then A{0} B{1}, then B{1}
        // A{0, 2}.
        DistCultivarGroup group = it == groups.end() ? DistCultivarGroup{file, {}, {}, {}} : *it;
        if (it != groups.end())
            groups.erase(it);
        group.crops.push_back(i);
        group.names.push_back(name);
        group.lines.push_back(line);
        groups.push_back(group);
    }
    return groups;
}
