/*
 * Converts the fertiliser practice settings between the management record and eleven text values,
 * one for each grid row, and tells which rows a state leaves locked. Reading and storing share one
 * table for the numeric rows; the state and soybean rows are list choices, held as 0-based
 * indexes, and are converted on their own. Row numbers count from 1, so a row's value sits at
 * position row - 1.
 */
#include "management/bmpsettings.h"

#include "shared/cmasterm.h"
#include "shared/convert.h"


const char* const kBmpStateList = "Missouri\tNebraska\tIowa/Fall\tIowa/Late Spring\tColorado";
const char* const kBmpYesNoList = "Yes\tNo";

const std::array<const char*, kBmpRows> kBmpRowHeaders = {
    "State",
    "Yield goal (bu/ac)",
    "Organic matter adjustment factor",
    "Depth of soil used for NO3 tests (cm)",
    "Was last crop soybeans? (yes/no)",
    "Misc. nitrogen credits (lb-N/ac)",
    "Soybean yield from last year (lb/ac)",
    "Manure nitrogen credit (lb-N/ac)",
    "Mapping unit conversion factor (lb-N/bu)",
    "Water depth of default irrigation (cm)",
    "Injector depth for anhydrous NH3 (cm)",
};

namespace {

// The numeric rows with their fields, row 5 (the yes/no row) aside.
struct NumberRow {
    int row;
    float CMasterm::*field;
};
const NumberRow kNumberRows[] = {
    {2, &CMasterm::ygoal},  {3, &CMasterm::omadj},  {4, &CMasterm::usamdp}, {6, &CMasterm::umiscc},
    {7, &CMasterm::soyyld}, {8, &CMasterm::fmc},    {9, &CMasterm::ygsf},   {10, &CMasterm::bmpirr},
    {11, &CMasterm::bmptil},
};

// The rows 2-9 each state uses; the others are locked.
struct StateRows {
    const char* state;
    std::array<int, 4> used; // 0 = none
};
const StateRows kStates[] = {
    {"Missouri", {2, 3, 0, 0}},         {"Nebraska", {2, 4, 5, 6}}, {"Iowa/Fall", {2, 7, 8, 9}},
    {"Iowa/Late Spring", {2, 7, 8, 9}}, {"Colorado", {2, 4, 5, 6}},
};

} // namespace

std::array<std::string, kBmpRows> BmpRowsFrom(const CMasterm& m)
{
    std::array<std::string, kBmpRows> rows;
    // The record counts states from 1 and the list from 0: istate 2 gives "1", which is Nebraska,
    // and storing "1" gives 2 back.
    rows[kBmpStateRow - 1] = IntToStr(m.istate - 1);
    for (const NumberRow& n : kNumberRows)
        rows[std::size_t(n.row - 1)] = FloatToRoundTripStr(m.*n.field);
    rows[kBmpSoybeanRow - 1] = IntToStr(m.isoyb != 0 ? 0 : 1); // index of "Yes" or "No"
    return rows;
}

void StoreBmpRows(const std::array<std::string, kBmpRows>& rows, CMasterm& m)
{
    m.istate = StrToInt(rows[kBmpStateRow - 1]) + 1;
    for (const NumberRow& n : kNumberRows)
        m.*n.field = StrToFloat(rows[std::size_t(n.row - 1)]);
    // Only the index of "Yes" sets the flag; "1" and an empty row both store 0.
    m.isoyb = rows[kBmpSoybeanRow - 1] == "0" ? 1 : 0;
}

bool BmpLockedRows(const std::string& stateText, std::array<bool, kBmpRows + 1>& locked)
{
    for (const StateRows& s : kStates) {
        if (stateText != s.state)
            continue;
        // Locks the whole range first, then opens what the state uses: Missouri opens 2 and 3 and
        // leaves 4 to 9 locked. The entries for rows 1, 10 and 11 are not touched.
        for (int r = 2; r <= 9; ++r)
            locked[std::size_t(r)] = true;
        for (int r : s.used)
            if (r != 0)
                locked[std::size_t(r)] = false;
        return true;
    }
    return false;
}
