#ifndef SHARED_STANDINMARK_H
#define SHARED_STANDINMARK_H

// How a stand-in of ours for an outside program is told from the real
// program without running it: every stand-in carries this text in an ELF
// note (standins/standinnote.cpp), which the linker puts among the first few
// hundred bytes of the file. The build puts a stand-in in the executable
// directory only where no file is or a stand-in is (standins/put-in-bin.sh
// looks as far as kStandInMarkWithin too), and the workbench names the
// programs it runs that carry it (StandInPrograms, shared/programs.h).
// The text holds no double quote: the build reads it from this line.

#include <cstddef>

namespace nivor {

inline constexpr char kStandInMark[] = "NIVOR2 stand-in, not the real program";
inline constexpr std::size_t kStandInMarkWithin = 65536;

} // namespace nivor

#endif
