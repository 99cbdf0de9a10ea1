#ifndef CROPS_PLGENROWS_H
#define CROPS_PLGENROWS_H

// The rows of the crop sections of "plgen.dat": section 0 is the crop's id
// line, sections 1 to 18 one row of values each.
//
//  1 R1..R5 (w10 p2)         10 R36 (w8 p2), R37 (w12 p2), R38..R41 (w10 p2)
//  2 R6..R9 (w10 p4), R10    11 R42..R44
//    (w12 p4), N-fixing      12 R45..R53 (the plant-class transition matrix)
//    (1 set, 2 clear; w3),   13 R54 (w10 p3), R55, R56 (w14 p6)
//    vernalization, nodule   14 R57..R61 (w12 p2)
//    simulation (1/0; w3)    15 use degree days (1/0; w4), R62..R66
//  3 R12, R11, R14, R13,     16 R67..R71
//    R15, R16, R17           17 R72..R76
//  4 R18..R20   5 R21, R22   18 R77 (w4 p2), R78..R89 (w10 p2)
//  6 R23, R24   7 R25..R28
//  8 R29..R32   9 R33 (w10 p6), R34, R35
// Unlisted formats are width 10 with 4 decimals, fixed point.
//
// A value is written left-aligned and padded with blanks to its width; a
// value as wide as its field or wider is followed by one blank, so that the
// row always reads back. Rows end with a line end.

#include "crops/customcrop.h"

#include <ostream>
#include <string>

constexpr int kCropSections = 18; // rows of values; section 0 is the id line

class CPrintCustomCrops {
public:
    static constexpr int kDefaultWidth = 10;
    static constexpr int kDefaultPrecision = 4;

    // Writes the crop's row of section 0..18; other numbers write nothing.
    void PrintSection(unsigned section, std::ostream& out, const CCustomCrop& crop) const;
};

class CReadCustomCrops {
public:
    // Parses one row of section 1..18 into the crop; any other number changes
    // nothing. Values are separated by blanks or tabs; the row must hold
    // exactly the section's values. Returns "" when read, else what is wrong
    // ("value 3 of section 2: expected a number, found \"x\""), and then
    // the crop is unchanged.
    std::string ReadSection(int section, std::string line, CCustomCrop& crop) const;
};

#endif
