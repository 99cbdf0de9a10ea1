#ifndef MANAGEMENT_PESTDAT_H
#define MANAGEMENT_PESTDAT_H

// "pest.dat" of the database folder: the chemicals a scenario's pesticide
// slots are filled from. Two header lines, then one chemical a line
// (chemical index k, 1-based, is line k + 2), at most 129 characters: a
// 34-character name field, then 13 numbers separated by blanks:
//
//   Atrazine                          215.7  33.0  2.9E-7  2.6E-9  1.7  0.0  5.0  0.9  0.01  100.0  7.0  60.0  2.5
//
// in this order: molecular weight (g/mole), water solubility (mg/L), vapour
// pressure (mmHg), Henry's law constant, pKa, pKb, foliar biotic half-life
// (days), foliage wash-off fraction, foliage wash-off power (1/mm), Koc of
// the neutral form (cc/g), reference soil pH, subsurface aerobic half-life
// (days), Kow.

#include <array>
#include <string>

constexpr int kPestHeaderLines = 2;
constexpr std::size_t kPestLineLength = 129;
constexpr std::size_t kPestNameField = 34;
constexpr std::size_t kPestListName = 33; // the grid's list shows this much of the name
constexpr int kPestNumbers = 13;

struct PestChemical {
    std::string name; // the name field's first 32 characters, as the slot keeps it
    std::array<float, kPestNumbers> values{};
};

// The chemical list of the grid's pesticide column: a leading tab (the
// blank entry, index 0), then each chemical line's first 33 characters,
// trailing blanks removed, each followed by a tab. Lines are cut at 129
// characters.
std::string PestChemicalList(const std::string& text);
// The same from the file; a missing file lists only the blank entry.
std::string ReadPestChemicalList(const std::string& path);

struct PestRead {
    bool ok = true;
    std::string error; // "pest.dat:<line>: what" when !ok
};

// Chemical c (1-based) of the file's text; name is the file name used in
// messages. Refused when the line is missing or one of its 13 numbers does
// not read.
PestRead ParsePestChemical(const std::string& text, const std::string& name, int c, PestChemical& out);

#endif
