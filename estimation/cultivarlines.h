#ifndef ESTIMATION_CULTIVARLINES_H
#define ESTIMATION_CULTIVARLINES_H

// How the template writers read a cultivar file: where its cultivar lines begin, which marker
// character a template of it can use, and which cultivar a crop-selection line names. The
// calibration's and the distributed-input run's cultivar templates agree on all three.

#include <string>
#include <vector>

// Lines of a cultivar file before its cultivar lines: the first line and the comment and
// column-heading lines ("*", "!", "@") that follow it.
std::size_t CultivarHeaderLength(const std::vector<std::string>& lines);

// The template's marker character: "@", or, when the file itself holds "@" (its column
// headings do), the first of a few others that it does not hold; 0 when none is free.
char CultivarMarkerCharacter(const std::vector<std::string>& lines);

// The cultivar code of a crop line: the word after the crop's name ("7001  maize IB0001 ...").
std::string CultivarKey(const std::string& entry, const std::string& cropName);

// Whether a cultivar-file line is the cultivar's own: its first word is the key (an empty key
// is nobody's). Its ecotype, further along, may be a code that is also a cultivar's ("IB0001").
bool IsLineOfCultivar(const std::string& line, const std::string& key);

// The message when no marker character is free: "file:line: ..." naming the first line with "@".
std::string NoMarkerCharacterMessage(const std::string& file, const std::vector<std::string>& lines);

#endif
