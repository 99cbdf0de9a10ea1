#ifndef CROPS_HERMESCROP_H
#define CROPS_HERMESCROP_H

// One crop of the HERMES crop model and "HERMES.dat", the file that holds
// them. The database folder's copy carries the base crops that ship with
// the workbench and is the template of every header line; a scenario's copy
// holds its user crops and is what the engine reads.
//
// The file has 26 sections in a fixed order. Each begins with a header
// group (one or more lines that contain "=" somewhere) followed by one data
// line per crop; section 1 has the crop count first:
//   ==== header group 1 ====
//   2                              <- count (not used when reading)
//   WH-Winter Wheat  (WW1)         <- type, " (", name, ")"
//   MZ-Maize  (MZ1)
//   ==== header group 2 ====
//   40 1 0 150 1 1 1 5.5 2 10 5 1 6 0     <- 14 values (section 2)
//   ...
// Values are separated by one blank; reals are written as the stream
// writes them ("720", "0.5", "1e-05"), with more digits only where six would
// not read back ("160.1234"); flags as 0 and 1; lines end with CR LF.
// Sections 6 to 26 hold one value per development phase, padded with "0.0 "
// or cut to the crop's phase count.

#include <array>
#include <string>
#include <vector>

inline constexpr const char* kHermesFile = "HERMES.dat";
inline constexpr int kHermesSections = 26;
inline constexpr int kHermesOrgans = 5;       // roots, leaves, stems, ears, other
inline constexpr int kHermesPhaseLists = 11;  // sections 6 to 16
// A phase count beyond this is no crop of ours: the reader refuses it and
// the writer never pads a line past it.
inline constexpr int kMaxHermesPhases = 999;

class CHERMESCrop {
public:
    std::string m_strName;
    std::string m_strType;
    float m_fCO2Assim = 0;
    int m_nTempType = 0;
    float m_fMinTemp = 0;
    int m_nRootDepth = 0;
    int m_nSection2Value5 = 1;
    int m_nNFunction = 1;
    int m_nCO2Method = 1;
    std::array<bool, 4> m_abOrgans{};
    bool m_bPerennial = false;
    bool m_bLegume = false;
    bool m_bNodules = false;
    float m_fMinLeafBiomass = 720;
    float m_fMinStemBiomass = 100;
    float m_fStartNShoot = 0;
    float m_fStartNRoot = 0;
    int m_nSection2Value11 = 5;
    std::array<float, kHermesOrgans> m_afInitWeight{};
    std::array<float, kHermesOrgans> m_afMaintRate{};
    float m_fKcIni = 1;
    int m_nPhases = 10;
    float m_fMaxHeight = 25;
    float m_fHalfHeightBiomass = 50;
    float m_fMaxNUptake = 6;
    std::vector<float> m_vTempSum;
    std::vector<float> m_vBaseTemp;
    std::vector<float> m_vVernalisation;
    std::vector<float> m_vDayLength;
    std::vector<float> m_vBaseDayLength;
    std::vector<float> m_vDroughtStress;
    std::vector<float> m_vCritAirContent;
    std::vector<float> m_vSpecLeafArea;
    std::vector<float> m_vRootNContent;
    std::vector<float> m_vKcEnd;
    std::vector<float> m_vGrowthStage;
    std::vector<std::vector<float>> m_vvPartitioning; // one list per organ
    std::vector<std::vector<float>> m_vvDeathRate;    // one list per organ

    // The per-phase list of sections 6 to 16, index 0 to 10.
    std::vector<float>& PhaseList(int index);
    const std::vector<float>& PhaseList(int index) const;

    bool operator==(const CHERMESCrop&) const = default;
};

// True when `text` can stand in section 1 (no "=", "(" or ")").
bool IsHermesSection1Text(const std::string& text);

struct HermesRead {
    bool ok = true;
    std::string error; // "file:line: what" when !ok
};

class CHermesCropFile {
public:
    // The crops of the text of a "HERMES.dat" into `crops`. A text of only
    // header and blank lines holds none. Every crop line of section 1 is
    // "type (name)", and each of the 25 sections after it holds one line per
    // crop with exactly its values: 14 in section 2, 10 in section 3, 5 in
    // sections 4 and 5, and one per development phase in sections 6 to 26.
    // Anything else (a file cut short, a word or "5,5" where a number
    // belongs, a line too many or too few) refuses the whole text with
    // "fileName:line: what", and `crops` stays as it was: a file read is
    // written back to the same records.
    HermesRead ReadCrops(const std::string& text, const std::string& fileName, std::vector<CHERMESCrop>& crops);

    // The 26 sections of `crops` (CR LF lines), each header group taken in
    // turn from `templateText`; a template short of groups gives one "="
    // line for each missing group.
    std::string WriteCrops(const std::string& templateText, const std::vector<CHERMESCrop>& crops) const;

    // The count line of the last text read; nothing else uses it.
    int m_nCropCount = 0;
};

#endif
