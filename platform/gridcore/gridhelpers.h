#ifndef PLATFORM_GRIDCORE_GRIDHELPERS_H
#define PLATFORM_GRIDCORE_GRIDHELPERS_H

// Text, number, date and formula helpers that several parts of the grid
// core share, each defined (and described) in the file named above it.
// Internal to the grid core: nothing outside platform/gridcore/ includes it.

#include "platform/gridcore/gridcore.h"
#include "shared/strformat.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridcore {

using nivor::TrimView;

// rowtexts.cpp
bool FindField(std::string_view s, int col, size_t& b, size_t& e);
int FieldCount(std::string_view s);
void TrimTrailingTabs(std::string& s);
void TabFields(std::string_view s, std::vector<std::string_view>& out);
std::vector<std::string> SplitTabs(std::string_view s);
std::string JoinTabs(const std::vector<std::string>& v);
std::string Sanitise(const std::string& s);

// numbers.cpp
bool ParseNumber(std::string_view text, double& d);
std::string FormatFixed(double d, int decimals);
std::string FormatShortest(double d);
bool AllDigits(std::string_view s);
bool CanonicalNumber(const std::string& s, int decimals);
bool PlainDecimal(std::string_view s);
bool PaddedDecimal(std::string_view t, int decimals, std::string& out, double& value);
std::string SixDigits(const std::string& v);
std::string Lower(std::string s);

// dates.cpp
long DateKey(const std::string& value);

// escaping.cpp
std::string Escape(const std::string& s);
bool Unescape(const std::string& s, std::string& out);

// formulas.cpp
struct Token {
    char op = 0;        // + - * / ( )  or 0 for an operand
    double num = 0;
    int refCol = 0;     // > 0: cell reference
    int refRow = 0;     // 0 = the row being computed
};

bool Tokenise(const std::string& f, std::vector<Token>& out);

} // namespace gridcore

#endif
