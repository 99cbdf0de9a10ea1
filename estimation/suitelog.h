#ifndef ESTIMATION_SUITELOG_H
#define ESTIMATION_SUITELOG_H

// What a suite program's log says about why it stopped: its last lines that
// hold a letter or a digit, trimmed, in order. The suite frames its messages
// with lines of dashes, equals signs or stars and blank lines; quoted alone,
// such a line tells the user nothing. When a line names an error (the word
// "error" or "errors", not a setting's name that holds it), the block
// from the last such line on is the reason (it ends at a blank or framing
// line once it has a second line, or at a usage text printed after it). At most `most` lines, joined by "\n"; empty when no line
// says anything.
//   "Error condition prevents continued execution:", "", "Cannot open file x.pst", "-----"
//   gives "Error condition prevents continued execution:\nCannot open file x.pst".

#include <cstddef>
#include <string>
#include <vector>

namespace nivor {

std::string LogReason(const std::vector<std::string>& log, std::size_t most);

} // namespace nivor

#endif
