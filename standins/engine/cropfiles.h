#ifndef STANDINS_ENGINE_CROPFILES_H
#define STANDINS_ENGINE_CROPFILES_H

// The scenario's crop files as the engine reads them. Each reader follows
// the file's layout strictly and refuses what it cannot read with
// "name:line: what"; blank lines are skipped everywhere.
//
//   plgen.dat     "=" lines, count N, separator, N id lines, then 18
//                 sections of "=" lines and N rows (5, 8, 7, 3, 2, 2, 4, 4,
//                 3, 6, 3, 9, 3, 5, 6, 5, 5, 13 numbers); a file of count 0
//                 may end after its separator.
//   *.cul         title, "!" and "@" lines, then cultivar lines: name
//                 (columns 1-24), ecotype (25-30), 1 to 15 coefficients
//                 separated by blanks, tabs or commas.
//   ??dssat.qvx   "=" lines between data lines: 4 factors; 8 switches
//                 (Y/N seven times, C or L); 12 output choices; layers N,
//                 depth, exponent; N growth factors; then optionally the
//                 database folder, the scenario folder, a count C and C
//                 cultivar file names.
//   HERMES.dat    26 sections, each after a group of "=" lines: count and
//                 one "type (name)" line per crop, then per crop 14, 10, 5,
//                 5 numbers and 21 lines of one number per development
//                 phase (the phase count is value 10 of section 2).
//   qckplnt.dat, qcktree.dat   "=" lines, count N, N id lines, "=" lines,
//                 N lines of 8 to 14 numbers.
//   qckturf.dat   "=" lines, the five turf values, "=" lines, count N (0 to
//                 6), N cutting lines of 6 to 8 numbers.

#include <string>
#include <vector>

namespace nivor::standin {

bool ParseGenericCropFile(const std::string& text, const std::string& name, int& crops, std::string& error);
bool ParseCultivarFile(const std::string& text, const std::string& name, int& cultivars, std::string& error);
bool ParseDssatControlFile(const std::string& text, const std::string& name, std::string& error);
bool ParseHermesFile(const std::string& text, const std::string& name, int& crops, std::string& error);
bool ParseQuickCropFile(const std::string& text, const std::string& name, int& crops, std::string& error);
bool ParseQuickTurfFile(const std::string& text, const std::string& name, int& cuttings, std::string& error);

// What was read, one line per file ("plgen.dat: 4 crops").
struct CropFilesRead {
    std::vector<std::string> files;
};

// Reads every crop file of the scenario folder that exists: the generic
// crop file at `genericPath` (the run-file list names it), each "*.cul"
// with the control file of its species (the first two letters of its name
// + "dssat.qvx") when there is one, "HERMES.dat" and the quick files.
// False with "name:line: what" at the first file that does not read.
bool ReadScenarioCropFiles(const std::string& folder, const std::string& genericPath, CropFilesRead& read,
                           std::string& error);

} // namespace nivor::standin

#endif
