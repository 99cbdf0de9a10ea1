#ifndef CROPS_CUSTOMCROP_H
#define CROPS_CUSTOMCROP_H

// One crop of the generic crop model: its id line from "plgen.dat" and its
// 89 real parameters and 4 flags. The reals are numbered 1..89 in the order
// the crop editors and the file table list them (R(1) stem diameter ...
// R(89) maximum root death rate); plgenrows.h says where each is written.
//
// The id line begins with the crop id; the lines of custom crops continue
// with two blanks, the species in capitals, a blank and the name in
// parentheses: "1000  CORN (EARLY)".

#include <array>
#include <string>

class CCustomCrop {
public:
    static constexpr int kReals = 89;

    CCustomCrop() = default;
    explicit CCustomCrop(std::string idLine) : m_idLine(std::move(idLine)) {}
    virtual ~CCustomCrop() = default;
    CCustomCrop(const CCustomCrop&) = default;
    CCustomCrop& operator=(const CCustomCrop&) = default;

    // 1-based, n in 1..kReals.
    float& R(int n) { return m_reals.at(n - 1); }
    float R(int n) const { return m_reals.at(n - 1); }

    std::string m_idLine;
    bool m_bNFixing = false;        // N-fixing plant
    bool m_bNoduleSim = false;      // N-fixing nodule simulation
    bool m_bVernalization = false;  // plant requires vernalization
    bool m_bUseGdd = false;         // growth stages by degree days rather than days

    bool operator==(const CCustomCrop&) const = default;

private:
    std::array<float, kReals> m_reals{};
};

// The leading integer of an id line; 0 when it has none.
int CropId(const std::string& idLine);
// The second blank-separated word of an id line (the species of a custom crop).
std::string CropSpecies(const std::string& idLine);
// The text after the first "(" up to the last ")" (to the end when there is
// no ")"); "" without "(".
std::string CropName(const std::string& idLine);
// The id line of a new custom crop: "%d  %s (%s)".
std::string MakeCropIdLine(int id, const std::string& species, const std::string& name);
// The same crop's line under a new id: the id, two blanks and the text that
// followed the old id (species and name).
std::string RenumberCropIdLine(const std::string& idLine, int id);

#endif
