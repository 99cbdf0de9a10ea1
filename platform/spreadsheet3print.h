#ifndef PLATFORM_SPREADSHEET3PRINT_H
#define PLATFORM_SPREADSHEET3PRINT_H

// Printing a grid to a printer or a PDF file, with the grid's header and
// footer codes:
//   /l /c /r   left, centre, right part of the line from here on
//   /n         new line
//   /p         page number
//   /fn"Times" font name, /fz"24" size in points
//   /fb1 /fi1 /fu1 /fk1   bold, italic, underline, strike-out on (0 = off)
//   /fs1 /fs2  keep the current font as font 1 or 2;  /f1 /f2  use it again
// Example footer: "/cPage #/p" prints "Page #3" centred.

#include "platform/gridcore/gridcore.h"

#include <string>
#include <vector>

struct GridPrintSettings {
    std::string header;
    std::string footer = "/cPage #/p";
    std::string abortText = "Printing - Click Cancel to quit";
    std::string jobName = "NIVOR2 Summary";
    bool colHeaders = false;  // print the column titles
    bool rowHeaders = false;  // print the row numbers
    bool gridLines = false;
    bool color = true;        // cell background colours
    bool dataOnly = true;     // rows 1..data × columns 1..data
    int marginTop = 720, marginBottom = 720, marginLeft = 720, marginRight = 720; // twips
    std::string pdfPath;      // not empty: write this PDF instead of asking for a printer
};

struct PrintFont {
    std::string name = "Arial";
    int size = 10; // points
    bool bold = false, italic = false, underline = false, strike = false;
};

struct PrintSegment {
    int align = 0; // 0 left, 1 centre, 2 right
    PrintFont font;
    std::string text;
};

// One vector of segments per printed line; `page` replaces /p.
std::vector<std::vector<PrintSegment>> ParsePrintCodes(const std::string& codes, int page);

// Prints the grid; false with a message when the printer or file fails.
bool PrintGrid(const GridCore& grid, const GridPrintSettings& settings, std::string& error);

#endif
