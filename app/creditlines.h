#ifndef APP_CREDITLINES_H
#define APP_CREDITLINES_H

// The credits text: lines separated by "|"; a line's last character picks
// its style and is not shown: "\t" top heading, "\n" second heading, "\r"
// third heading, "^" a bitmap line (the rest names the bitmap resource).
//   "NIVOR2\t"  -> top heading "NIVOR2";  "BITMAP1^" -> bitmap BITMAP1

#include <string>
#include <vector>

enum class CreditStyle { Normal, TopHeading, SecondHeading, ThirdHeading, Bitmap };

struct CreditLine {
    CreditStyle style = CreditStyle::Normal;
    std::string text; // without the mark; the resource name of a bitmap line
};

// Pieces between separators; an empty piece is an empty line, a text
// without separators one line.
std::vector<std::string> SplitCredits(const std::string& text, char separator);

CreditLine ClassifyCreditLine(const std::string& line);

// The workbench's own credits.
const std::string& CreditsText();

#endif
