#ifndef SHARED_FILECOMPARE_H
#define SHARED_FILECOMPARE_H

// Two files compared by their bytes without reading either whole.

#include <string>

namespace nivor {

// Whether two regular files hold the same bytes, compared a piece at a
// time (a file of a gigabyte costs no gigabyte of memory); files of two
// lengths are told apart unread. Each is opened without waiting; false
// when either is not a regular file or cannot be read.
bool FilesHoldSameBytes(const std::string& a, const std::string& b);

} // namespace nivor

#endif
