#ifndef SHARED_WORDS_H
#define SHARED_WORDS_H

// The words of a line: runs of characters between separators (blanks and tabs by default);
// leading, trailing and repeated separators give no empty words.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitWords(std::string_view line, std::string_view separators = " \t");

#endif
