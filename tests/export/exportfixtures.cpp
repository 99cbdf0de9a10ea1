/*
 * Builds scenario folders for the export tests, alters single stores in them and parses exported
 * text. MakeScenario has to run first, because patching and truncating read a store whole, change
 * the bytes in memory and write the file back. Elements turns text into an ordered list that
 * Values and CountElements then search.
 */
#include "exportfixtures.h"

#include "shared/fileops.h"
#include "shared/store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace exportfx {

// A file that cannot be opened gives an empty string, which the size check in Patch then rejects.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void MakeScenario(const std::string& folder)
{
    ASSERT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize", folder).ok);
    ASSERT_TRUE(nivor::CopyOneFile(std::string(NIVOR_SOURCE_DIR) + "/data/PLGEN.DAT", folder + "/plgen.dat", true).ok);
}

namespace {
// Overwrites four bytes in the machine's own byte order. The function is void because ASSERT
// macros return from it.
void Patch(const std::string& folder, int image, std::size_t offset, const void* value)
{
    const std::string path = ::StorePath(folder, image);
    std::string bytes = ReadFile(path);
    // In a 100-byte store the last accepted offset is 96.
    ASSERT_LE(offset + 4, bytes.size());
    std::memcpy(bytes.data() + offset, value, 4);
    WriteFile(path, bytes);
}
} // namespace

void PatchInt(const std::string& folder, int image, std::size_t offset, int32_t value) { Patch(folder, image, offset, &value); }
void PatchFloat(const std::string& folder, int image, std::size_t offset, float value) { Patch(folder, image, offset, &value); }

void Truncate(const std::string& folder, int image, std::size_t size)
{
    const std::string path = ::StorePath(folder, image);
    std::string bytes = ReadFile(path);
    // A size above the current one lengthens the store with zero bytes.
    bytes.resize(size);
    WriteFile(path, bytes);
}

std::vector<Element> Elements(const std::string& properties)
{
    std::vector<Element> out;
    std::istringstream in(properties);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "a = 1 2" gives key "a" with values "1" and "2"; "a = " gives an empty list, and "a ="
        // is skipped.
        const std::size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        Element e{line.substr(0, eq), {}};
        std::istringstream values(line.substr(eq + 3));
        std::string v;
        while (values >> v)
            e.second.push_back(v);
        out.push_back(e);
    }
    return out;
}

std::vector<std::string> Values(const std::vector<Element>& elements, const std::string& key)
{
    std::vector<std::string> found;
    int n = 0;
    for (const Element& e : elements)
        if (e.first == key) {
            found = e.second;
            ++n;
        }
    // EXPECT rather than ASSERT, since this function returns a value; with duplicates the last one
    // is returned.
    EXPECT_EQ(n, 1) << key;
    return found;
}

int CountElements(const std::vector<Element>& elements, const std::string& key)
{
    int n = 0;
    for (const Element& e : elements)
        n += e.first == key;
    return n;
}

} // namespace exportfx
