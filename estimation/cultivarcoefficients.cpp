/*
 * Holds the fixed coefficient tables of crop model types 1 to 6 and hands them out by type number.
 * Three tables run side by side, each indexed by type with an empty entry at 0: settings fields,
 * control-file parameter lines and parameter-group lines. A parameter line refers to a settings
 * entry by position and to a group line by the group's name, so the three have to be changed
 * together. The accessors return references into these tables, or to an empty list for a type out
 * of range, and the counts come from the list sizes.
 */
#include "estimation/cultivarcoefficients.h"

// Token pasting builds four member names from one stem: COEFF("p1", P1) points at P1Initial,
// P1Lower, P1Upper and P1Fit. The entry holds pointers to members, not values, so one table serves
// any settings object.
#define COEFF(code, X) {code, &CPestSettings::X##Initial, &CPestSettings::X##Lower, &CPestSettings::X##Upper, &CPestSettings::X##Fit}

namespace {

// An entry's position is what the coefficient index in kLines refers to, so inserting or moving an
// entry here means renumbering the lines of that type as well.
const std::vector<CultivarCoefficient> kTypes[7] = {
    {},
    {COEFF("p1", P1), COEFF("p2", P2), COEFF("p5", P5), COEFF("g2", G2), COEFF("g3", G3), COEFF("ph", PHINT)},
    {COEFF("pv", P1V), COEFF("pd", P1D), COEFF("p5", P5), COEFF("g1", G1), COEFF("g2", G2), COEFF("g3", G3),
     COEFF("ph", PHINT)},
    {COEFF("CS", CSDL), COEFF("PP", PPSEN), COEFF("EM", EMFL), COEFF("FH", FLSH), COEFF("FD", FLSD),
     COEFF("SD", SDPM), COEFF("FF", FLLF), COEFF("LF", LFMAX), COEFF("SL", SLAVR), COEFF("SI", SIZLF),
     COEFF("XF", XFRT), COEFF("WT", WTPSD), COEFF("SF", SFDUR), COEFF("SP", SDPDV), COEFF("PU", PODUR)},
    {COEFF("p1", P1), COEFF("po", P2O), COEFF("pr", P2R), COEFF("p5", P5), COEFF("g1", G1), COEFF("g2", G2),
     COEFF("ph", PHINT)},
    {COEFF("p1", P1), COEFF("po", P2O), COEFF("pr", P2R), COEFF("p5", P5), COEFF("g1", G1), COEFF("g4", G4),
     COEFF("ph", PHINT)},
    {COEFF("g2", G2), COEFF("g3", G3), COEFF("g4", G4), COEFF("pd", PD), COEFF("p2", P2), COEFF("tc", TC)},
};

// The order may differ from the cultivar line: type 2 puts pd (index 1) before pv (index 0). Type
// 6 runs 0, 1, 4, 3, 5 and skips index 2, the G4 value, which is on the cultivar line but is not
// adjustable.
const std::vector<CultivarParameterLine> kLines[7] = {
    {},
    {{0, "p1   ", "   pl", "p1 1 0 1"}, {1, "p2   ", "   pl", "p2 1 0 1"}, {2, "p5   ", "   pl", "p5 1 0 1"},
     {3, "g2   ", "   pl", "g2 1 0 1"}, {4, "g3   ", "   pl", "g3  1 0 1"}, {5, "ph   ", "   pl", "phint 1 0 1"}},
    {{1, "pd   ", "  pl", "p1d 1 0 1"}, {0, "pv   ", "  pl", "p1v 1 0 1"}, {2, "p5   ", "  pl", "p5 1 0 1"},
     {3, "g1   ", "  pl", "g1 1 0 1"}, {4, "g2   ", "  pl", "g2 1 0 1"}, {5, "g3   ", "  pl", "g3  1 0 1"},
     {6, "ph   ", " pl", "phint 1 0 1"}},
    {{0, "CS   ", " pl", "csdl 1 0 1"}, {1, "PP   ", " pl", "ppsen 1 0 1"}, {2, "EM   ", " pl", "emfl 1 0 1"},
     {3, "FH   ", " pl", "flh 1 0 1"}, {4, "FD   ", " pl", "fld 1 0 1"}, {5, "SD   ", " pl", "sdpm 1 0 1"},
     {6, "FF   ", " pl", "flf 1 0 1"}, {7, "LF   ", " pl", "lfmax 1 0 1"}, {8, "SL   ", " pl", "slavr 1 0 1"},
     {9, "SI   ", " pl", "sizlf 1 0 1"}, {10, "XF   ", " pl", "xfrt 1 0 1"}, {11, "WT   ", " pl", "wtpsd 1 0 1"},
     {12, "SF   ", " pl", "sfdur 1 0 1"}, {13, "SP   ", " pl", "spdv 1 0 1"}, {14, "PU   ", " pl", "podur 1 0 1"}},
    {{0, "p1   ", " pl", "p1 1 0 1"}, {1, "po   ", " pl", "p2o 1 0 1"}, {2, "pr   ", " pl", "p2r 1 0 1"},
     {3, "p5   ", " pl", "p5 1 0 1"}, {4, "g1   ", " pl", "g1 1 0 1"}, {5, "g2   ", " pl", "g2 1 0 1"},
     {6, "ph    ", " pl", "phint 1 0 1"}},
    {{0, "p1   ", " pl", "p1 1 0 1"}, {1, "po   ", " pl", "p2o 1 0 1"}, {2, "pr   ", " pl", "p2r 1 0 1"},
     {3, "p5   ", " pl", "p5 1 0 1"}, {4, "g1   ", " pl", "g1 1 0 1"}, {5, "g4   ", " pl", "g4  1 0 1"},
     {6, "ph    ", " pl", "phint 1 0 1"}},
    {{0, "g2   ", " pl", "g2 1 0 1"}, {1, "g3   ", "   pl", "g3  1 0 1"}, {4, "p2   ", "   pl", "p2 1 0 1"},
     {3, "pd   ", "   pl", "pd 1 0 1"}, {5, "tc   ", "   pl", "tc 1 0 1"}},
};

// These strings must stay above kGroups, which copies them while it is built; objects like these
// are initialised from top to bottom within a source file.
const std::string kP1 = "p1   relative\t0.01\t0.1\t    switch\t2\tparabolic";
const std::string kP5 = "p5   relative\t0.01\t0.1 \tswitch\t2\tparabolic";
const std::string kG1 = "g1  relative\t0.01\t0.01\tswitch\t2\tparabolic";
const std::string kG2 = "g2  relative\t0.01\t0.1\tswitch\t2\tparabolic";
const std::string kG3 = "g3  relative\t0.01\t0.001\tswitch\t2\tparabolic";
const std::string kPhint = "phint   relative\t0.01\t0.01  switch\t2\tparabolic";

// Only the name and the smallest derivative increment vary. With "0.001", a parameter at 0.05 is
// stepped by 0.001, because one percent of it, 0.0005, lies below that limit.
std::string Group(const char* word, const char* derinclb)
{
    return std::string(word) + "   relative\t0.01\t" + derinclb + "\tswitch\t2\tparabolic";
}

// The first word of each line is the group name that the literals in kLines use. The link is by
// name, so the order is free: type 3 has podur before spdv here and the reverse there.
const std::vector<std::string> kGroups[7] = {
    {},
    {kP1, Group("p2", "0.001"), kP5, kG2, kG3, kPhint},
    {Group("p1d", "0.01"), Group("p1v", "0.01"), kP5, kG1, kG2, kG3, kPhint},
    {Group("csdl", "0.001"), Group("ppsen", "0.001"), Group("emfl", "0.001"), Group("flh", "0.001"),
     Group("fld", "0.001"), Group("sdpm", "0.001"), Group("flf", "0.001"), Group("lfmax", "0.001"),
     Group("slavr", "0.1"), Group("sizlf", "0.1"), Group("xfrt", "0.001"), Group("wtpsd", "0.0001"),
     Group("sfdur", "0.001"), Group("podur", "0.001"), Group("spdv", "0.001")},
    {kP1, Group("p2o", "0.001"), Group("p2r", "0.001"), kP5, kG1, kG2, kPhint},
    {kP1, Group("p2o", "0.001"), Group("p2r", "0.001"), kP5, kG1, "g4  relative\t0.01\t0.1\tswitch\t2\tparabolic",
     kPhint},
    {"g2  relative\t0.01\t0.1\t\tswitch\t2\tparabolic", kG3, "p2  relative\t0.01\t0.001\tswitch\t2\tparabolic",
     "pd  relative\t0.01\t0.001\tswitch\t2\tparabolic", "tc  relative\t0.01\t0.01\tswitch\t2\tparabolic"},
};

const std::vector<CultivarCoefficient> kNone;
const std::vector<CultivarParameterLine> kNoLines;
const std::vector<std::string> kNoGroups;

// Guards the indexing of the seven-element tables; a negative or too large type would read outside
// them.
bool IsType(int type) { return type >= 1 && type <= 6; }

} // namespace

// The reference is to a table that lives as long as the program, so a caller may keep it without
// copying.
const std::vector<CultivarCoefficient>& CultivarCoefficientsOfType(int type)
{
    return IsType(type) ? kTypes[type] : kNone;
}

const std::vector<CultivarParameterLine>& CultivarParameterLinesOfType(int type)
{
    return IsType(type) ? kLines[type] : kNoLines;
}

const std::vector<std::string>& CultivarGroupLinesOfType(int type)
{
    return IsType(type) ? kGroups[type] : kNoGroups;
}

int CultivarParameterCount(int type)
{
    return static_cast<int>(CultivarParameterLinesOfType(type).size());
}

int CultivarFieldCount(int type)
{
    return static_cast<int>(CultivarCoefficientsOfType(type).size());
}

// Takes the first table entry whose code occurs anywhere in the name, so the table order decides
// when a name holds two codes. For "whcer040.cul", mz, bs and sf are not found and wh gives 2.
// Case counts: "WHCER040.CUL" gives 0.
int CropModelTypeOfFile(const std::string& fileName)
{
    static const std::pair<const char*, int> codes[] = {{"mz", 1}, {"bs", 1}, {"sf", 1}, {"wh", 2}, {"ba", 2},
                                                        {"tr", 2}, {"gro", 3}, {"frm", 3}, {"mo", 4}, {"mx", 4},
                                                        {"sg", 4}, {"ml", 5}, {"pt", 6}};
    for (const auto& [code, type] : codes)
        if (fileName.find(code) != std::string::npos)
            return type;
    return 0;
}
