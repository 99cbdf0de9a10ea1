/*
 * Reads the block of output depths at the top of "expdata.dat" together with the layer flag line
 * that follows the header, and decides which depths are written back and whether they are in
 * order. ReadHorizonOut takes the stream strictly forward, so it must start at the file's first
 * line, and it names the flags it finds through LayerVariableName. The remaining functions work on
 * grid texts and the horizon array alone and keep nothing between calls.
 */
#include "observed/horizondepths.h"

#include "observed/expdataframe.h"
#include "observed/expdatagrid.h"
#include "observed/expdataordercheck.h"
#include "observed/expdatasections.h"
#include "shared/checkednumbers.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>

namespace observed {

// Each early return hands back what was filled so far. A file that ends inside the block thus
// gives hasDepthsBlock true with no depths and opened still false.
HorizonOutRead ReadHorizonOut(std::istream& in)
{
    HorizonOutRead r;
    std::string line1, line2, line;
    if (!ReadExpDataLine(in, line1) || !ReadExpDataLine(in, line2))
        return r;
    if (line2.find("=   Horizon.out Depths(cm)    ") != std::string::npos) {
        r.hasDepthsBlock = true;
        // The first read passes the rule line under the title, the second overwrites it with the
        // line of depths.
        if (!ReadExpDataLine(in, line) || !ReadExpDataLine(in, line))
            return r;
        r.depths = SplitExpDataLine(line, " \t");
    }
    r.opened = true;
    if (!ReadExpDataLine(in, line))
        return r;
    // The flag line is the one after the header's first line that has no '='. The search stops
    // there and keeps it in `line`; if the file ends first, `present` stays empty.
    bool found = false;
    while (ReadExpDataLine(in, line))
        if (line.empty() || line.find('=') == std::string::npos) {
            found = true;
            break;
        }
    if (!found)
        return r;
    const std::vector<std::string> tokens = SplitExpDataLine(line, " \r\n");
    // A token sets its variable when it has a '1' anywhere in it, and a short line leaves the
    // remaining variables unset.
    for (int i = 0; i < kLayerTokenCount && i < int(tokens.size()); ++i)
        if (tokens[std::size_t(i)].find('1') != std::string::npos)
            r.present.push_back(LayerVariableName(i));
    return r;
}

std::string DefaultDepthText(float depth)
{
    return nivor::StrFormat("%.2f", double(depth));
}

std::string ProfileDepthText(float depth)
{
    return nivor::StrFormat("%g", double(depth));
}

std::vector<std::string> DepthsToWrite(const std::vector<std::string>& gridTexts, int nhor, const float* horthk)
{
    if (!gridTexts.empty())
        return gridTexts;
    std::vector<std::string> depths;
    for (int h = 0; h < std::clamp(nhor, 0, 10); ++h)
        depths.push_back(ProfileDepthText(horthk[h]));
    return depths;
}

std::string CheckHorizonDepths(const ExpDataGrid& grid, int nhor, const float* horthk)
{
    std::string message;
    const int n = grid.DataRowCount();
    const bool hasProfile = nhor >= 1 && nhor <= 10;
    int profile = 0;
    // The bottom is cut to a whole number for the message only: 152.7 is shown as 152, while rows
    // are compared with 152.7 itself. A bottom outside int's range is shown as the nearest int
    // limit.
    if (hasProfile) {
        const double bottom = std::trunc(double(horthk[nhor - 1]));
        if (!CheckedFloatToInt(bottom, profile))
            profile = bottom < 0 ? -2147483647 - 1 : 2147483647;
    }
    for (int r = 1; r <= n; ++r) {
        const int v = LeadingIntOfCell(grid.Value(1, r));
        if (hasProfile && double(v) > double(horthk[nhor - 1]))
            return "Row " + std::to_string(r) + " (value: " + std::to_string(v) +
                   ") is greater than the max horizon depth " + std::to_string(profile) +
                   "\nAll depths must be less than this value.";
        for (int s = r + 1; s <= n; ++s) {
            const int w = LeadingIntOfCell(grid.Value(1, s));
            // The break leaves only the inner loop, so a later row's message replaces this one,
            // and a row below the profile still returns at once. Rows 60, 30, 20 end with the
            // message for row 2 (30) against row 3 (20). Equal depths pass.
            if (v > w) {
                message = "Row " + std::to_string(r) + " (value: " + std::to_string(v) + ") is greater than row " +
                          std::to_string(s) + " (value: " + std::to_string(w) +
                          ")\nLayer values must be increasing with depth.";
                break;
            }
        }
    }
    return message;
}

// Both statics live until the program ends, so the returned reference stays valid, also the empty
// name given for an index out of range.
const std::string& LayerVariableName(int flagIndex)
{
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const LayerToken& t : kLayerTokens)
            names.push_back(t.listName);
        return names;
    }();
    static const std::string kNone;
    return flagIndex >= 0 && flagIndex < int(kNames.size()) ? kNames[std::size_t(flagIndex)] : kNone;
}

} // namespace observed
