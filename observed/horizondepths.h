#ifndef OBSERVED_HORIZONDEPTHS_H
#define OBSERVED_HORIZONDEPTHS_H

// The output depths of the engine's layer report ("Horizon.out"), kept in
// the file-top block of "expdata.dat":
//
//   =======================================================================================
//   =   Horizon.out Depths(cm)                                                            =
//   =======================================================================================
//   30 60 120 
//
// Depths are in cm, increasing, within the soil profile (the bottom of the
// last horizon). Without depths of the user's the block holds the
// scenario's horizon depths.

#include <iosfwd>
#include <string>
#include <vector>

namespace observed {

class ExpDataGrid;

// What the horizon depths page reads from the file.
struct HorizonOutRead {
    bool opened = false;               // a file was read past its first lines (and its block)
    bool hasDepthsBlock = false;       // line 2 is the block's title
    std::vector<std::string> depths;   // depth tokens of the block, as written
    std::vector<std::string> present;  // names of the layer variables whose token is set
};

// Reads the block and the layer flag line from a stream at the file's start.
HorizonOutRead ReadHorizonOut(std::istream& in);

// A horizon depth as the grid is filled by default: with the depth column's
// two places ("30.00"), so that the block is written as the grid shows it.
std::string DefaultDepthText(float depth);
// A horizon depth as the block holds it when the grid is empty: up to six
// significant digits, no trailing zeros ("30", "45.5").
std::string ProfileDepthText(float depth);

// The depths to write: the grid's value texts of rows 1 to its row count
// (depths read from the file go back as written),
// or, with an empty grid, the first nhor horizon depths.
std::vector<std::string> DepthsToWrite(const std::vector<std::string>& gridTexts, int nhor, const float* horthk);

// The depth check: "" when every depth lies within the profile and no
// depth is greater than a later one; otherwise the message. With no
// horizon (nhor 0) there is no profile depth and only the order is checked.
std::string CheckHorizonDepths(const ExpDataGrid& grid, int nhor, const float* horthk);

// The 24 names the page lists, by layer flag index.
const std::string& LayerVariableName(int flagIndex);

} // namespace observed

#endif
