#ifndef OBSERVED_EXPDATASECTIONS_H
#define OBSERVED_EXPDATASECTIONS_H

// Finding and copying the sections of "expdata.dat" (see expdataframe.h).
// These routines are forgiving: a file that is cut short or hand-edited
// reads as "section not present", never as an error, so that the sheet
// always opens. Lines end with LF or CR LF; lines of any length are read
// whole.
//
// A section is found by counting, not by title: after the part's flag
// line, the k-th group of header lines belongs to the k-th set token.

#include <iosfwd>
#include <string>
#include <vector>

namespace observed {

// The words of a line, split at any of the separator characters.
std::vector<std::string> SplitExpDataLine(const std::string& line, const char* separators);

// Reads one line without its line end; false at the end of the stream.
bool ReadExpDataLine(std::istream& in, std::string& line);

// Leaves `in` (opened on the file, binary, at its start) just after the
// part's flag line and gives that line; false when the file has none.
bool FindFlagLine(std::istream& in, int part, std::string& flagLine);

// On return the next line read from `in` is the section's count line, or
// `in` is at its end (end-of-file state) when the token is not set or its
// section is missing. True when the section was found.
bool FindExpDataSection(std::istream& in, int part, int flagIndex);

// Whether "expdata.dat" (else "expdata.tmp") in `folder` has the token set
// (its leading integer is 1) and the title stands in the flag line or a
// line after it.
bool IsExpDataFlagSet(const std::string& folder, const std::string& sectionTitle, int part, int flagIndex);

// Copies the count line and data rows of the section from "expdata.dat"
// (else "expdata.tmp") in `folder` to `out`, each with CR LF; writes
// nothing when the section is not there. For a page that never loaded.
void CopyExpDataSection(std::ostream& out, const std::string& folder, int part, int flagIndex);

// A whole section as it stands in the file: header lines, then the count
// line and the data rows up to the next line beginning with "=".
struct ExpDataSectionLines {
    std::vector<std::string> header;
    std::vector<std::string> body;
};
// Reads the section from an open stream at the file's start; false (and
// nothing in `section`) when it is not there.
bool ReadExpDataSection(std::istream& in, int part, int flagIndex, ExpDataSectionLines& section);

// The file the pass-through copies read: "expdata.dat" when it exists,
// else "expdata.tmp"; "" when neither exists. While the sheet writes,
// "expdata.dat" still holds the data the sheet opened with.
std::string ExpDataFileToCopy(const std::string& folder);

// The file the pages load from: "expdata.tmp" when it exists (a write that
// did not finish replacing), else "expdata.dat"; "" when neither exists.
std::string ExpDataFileToLoad(const std::string& folder);

} // namespace observed

#endif
