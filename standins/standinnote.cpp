// Marks the program it is linked into as a stand-in of ours
// (shared/standinmark.h). An ELF note: the linker places it in the file's
// head, where the build and the workbench look for it without running the
// program, and `readelf -n` shows it.

#include "shared/standinmark.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::size_t kMarkSize = sizeof(nivor::kStandInMark);
constexpr std::size_t kDescSize = (kMarkSize + 3) / 4 * 4; // notes pad to 4 bytes

struct StandInNote {
    std::uint32_t nameSize;
    std::uint32_t descSize;
    std::uint32_t type;
    std::array<char, 8> name;
    std::array<char, kDescSize> desc;
};

constexpr std::array<char, kDescSize> MarkBytes()
{
    std::array<char, kDescSize> bytes{};
    for (std::size_t i = 0; i < kMarkSize; ++i)
        bytes[i] = nivor::kStandInMark[i];
    return bytes;
}

[[gnu::used, gnu::section(".note.nivor2.standin"), gnu::aligned(4)]] const StandInNote kNote{
    7, kMarkSize, 1, {'N', 'I', 'V', 'O', 'R', '2', '\0', '\0'}, MarkBytes()};

} // namespace
