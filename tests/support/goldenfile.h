#ifndef TESTS_SUPPORT_GOLDENFILE_H
#define TESTS_SUPPORT_GOLDENFILE_H

// Compares text with a golden file under tests/data; with
// NIVOR_UPDATE_GOLDEN=1 in the environment it rewrites the file instead.

#include <string>

void ExpectGoldenFile(const std::string& text, const std::string& relative);

#endif
