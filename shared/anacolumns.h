#ifndef SHARED_ANACOLUMNS_H
#define SHARED_ANACOLUMNS_H

// The columns of a scenario's analysis file (".ana"): column 0 is the time
// as year.ddd ("1992.056" is day 56 of 1992), columns 1-138 the engine's
// daily outputs. The engine writes these titles on the file's title line;
// the ".csv" conversion and the plots of analysis files show them.

#include <array>

constexpr int kAnaColumnCount = 139; // time + 138 outputs

// Titles by column number ("TIME (YEAR.DAY)", "STORED SOIL WATER (CM)", ...).
const std::array<const char*, kAnaColumnCount>& AnaColumnTitles();

#endif
