#ifndef CROPS_PLGENFILE_H
#define CROPS_PLGENFILE_H

// "plgen.dat", the crop file of the generic crop model. The database folder
// holds the built-in crops (ids below 1000); a scenario's copy holds its
// custom crops (1000 and up) and is the file the engine reads.
//
//   = comment lines (any line containing "=" is a comment)
//   2                                     <- number of crops N
//   =     ++++++++++++++++++++++++++++++  <- separator
//   0001  CORN (MAIZE)                    <- N id lines
//   1000  CORN (EARLY)
//   = comment lines of section 1
//   N rows of section 1, in the order of the id lines (plgenrows.h)
//   ... sections 2 to 18 alike
//   <one empty line>
//
// Blank lines between the parts are skipped on reading; lines after the
// rows of section 18 are not read. A file that does not follow the layout
// (a missing count, a comment where a crop's line or row belongs, a row
// that does not read) is refused as a whole with "file:line: what".

#include "crops/customcrop.h"
#include "crops/plgenrows.h"

#include <array>
#include <string>
#include <vector>

inline constexpr const char* kCropFileSeparator = "=     ++++++++++++++++++++++++++++++";

struct CropFile {
    std::vector<std::string> header; // comment lines before the count
    std::string separator = kCropFileSeparator;
    std::vector<CCustomCrop> crops;
    // comments[s]: the comment lines before the rows of section s (1..18).
    std::array<std::vector<std::string>, kCropSections + 1> comments;
};

struct CropFileRead {
    bool ok = true;
    bool missing = false; // no such file: read as a file without crops
    std::string error;    // "file:line: what" when !ok
};

// Reads the text of a crop file; `fileName` names it in messages.
CropFileRead ParseCropFile(const std::string& text, const std::string& fileName, CropFile& file);
// Reads the file at `path` (found whatever its case). A missing file reads
// as one without crops; an unreadable one is an error.
CropFileRead ReadCropFile(const std::string& path, CropFile& file);
// The whole text of a crop file; every line ends with "\n".
std::string FormatCropFile(const CropFile& file);

#endif
