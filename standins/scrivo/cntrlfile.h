#ifndef STANDINS_SCRIVO_CNTRLFILE_H
#define STANDINS_SCRIVO_CNTRLFILE_H

// The engine control file of our stand-ins: scrivo writes it as "newcntrl.dat"
// from the scenario's output controls ("qvzzzz.003"), the run copies it over
// "CNTRL.DAT", and the stand-in engine reads it. Text, lines end in LF:
//
//   NIVOR2-CNTRL 1                       identification and format version
//   = any line beginning with "=" is a comment
//   nScalarOut 2                         then one line per CMastero field,
//   scalarOutCodes 11 12                 key and its integers separated by
//   nProfileOut 0                        blanks, in this order when written;
//   profileOutCodes                      a reader takes them in any order.
//   outputSwitches 1 1 0 0
//   breakthroughNode 1
//   debugFlag 0
//   chemEquilibrium 0
//   microbialGrowthChoice 1
//   readStateBin 0
//   writeStateBin 0
//   replaceSections 0 0 0 0 0 0 0 0 0 0
//   numberOfPasses 0
//   phosphorusSim 0
//
// scalarOutCodes and profileOutCodes hold exactly nScalarOut and nProfileOut
// values (0..20 each); every key appears once; reservedWord is not carried.

#include <string>

struct CMastero;

namespace nivor::standin {

inline constexpr const char* kControlFileId = "NIVOR2-CNTRL 1";

std::string FormatControlFile(const CMastero& o);

// Fills `o` (reservedWord = 0) from the text; false with "name:line: what".
bool ParseControlFile(const std::string& text, const std::string& name, CMastero& o,
                      std::string& error);

} // namespace nivor::standin

#endif
