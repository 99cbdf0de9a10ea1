#ifndef INPUT_CANOPYFILE_H
#define INPUT_CANOPYFILE_H

// "canopy.dat": measured plant canopy by date, which the engine uses in
// place of a crop model when the heat-and-water module runs, with the
// switch that tells it to. Comment lines beginning with "=" open the file;
// then "rows flag", then per row day, month, year and ten values (canopy
// height, leaf width, live biomass, LAI, rooting depth, standing residue
// height, diameter and biomass, stem area index, flat residue biomass).

#include <array>
#include <string>
#include <vector>

constexpr int kCanopyValues = 10;
constexpr int kMaxCanopyRows = 500;

struct CanopyRow {
    int day = 0, month = 0, year = 0;
    std::array<float, kCanopyValues> values{};
};

struct CanopyFile {
    int useFlag = 1;
    std::vector<CanopyRow> rows;
};

// false with "file:line: what" in error for a value that does not convert,
// an impossible date, rows missing, or rows after those the header counts;
// `data` then holds the flag and the rows read, and `unread` (when given)
// the rows not read (for rows beyond the count: their values, ten and a date
// to a row), or nivor::kWholeFileUnread when the header itself is bad.
bool ReadCanopy(const std::string& text, const std::string& fileName, CanopyFile& data, std::string& error,
                int* unread = nullptr);

// The file's text: the comment lines, the header line and the rows as given.
std::string FormatCanopy(const CanopyFile& data, const std::vector<std::string>& comments);

// The lines of a template that begin with "=".
std::vector<std::string> CommentLinesOf(const std::string& text);

// Whether the rows' first and last dates lie within the weather period
// ("MMDDYYYY" texts; an empty or unreadable limit does not limit).
bool CanopyDatesInPeriod(const std::vector<CanopyRow>& rows, const std::string& first, const std::string& last);

#endif
