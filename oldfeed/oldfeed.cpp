/*
 * Wraps the import in two C functions that share one helper, which turns a null folder or a
 * std::exception into a failed result; one function prints that result's message, the other copies
 * it into the caller's buffer.
 */
#include "oldfeed/oldfeed.h"

#include "oldfeed/legacyimport.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

oldfeed::ImportResult ImportIntoCurrentDirectory(const char* importDir)
{
    if (!importDir)
        return {false, "Can't open nivor.dat"};
    try {
        return oldfeed::ImportLegacyFolder(importDir, ".");
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

void CopyMessage(const std::string& text, char* message, int messageSize)
{
    if (!message || messageSize <= 0)
        return;
    // One byte is kept for the terminator: with messageSize 8 at most 7 bytes of text are copied,
    // with 1 only the NUL is written.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(messageSize - 1));
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
}

} // namespace

extern "C" void read_in_NIVOR(const char* importDir)
{
    const oldfeed::ImportResult r = ImportIntoCurrentDirectory(importDir);
    if (!r.ok)
        std::fprintf(stderr, "oldfeed: %s\n", r.message.c_str());
}

extern "C" int read_in_NIVOR_checked(const char* importDir, char* message, int messageSize)
{
    const oldfeed::ImportResult r = ImportIntoCurrentDirectory(importDir);
    CopyMessage(r.ok ? std::string() : r.message, message, messageSize);
    return r.ok ? 1 : 0;
}
