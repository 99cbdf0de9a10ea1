/*
 * Gives the fuzz checks their common ground: texts cut from one input, an emptied work folder, and
 * a test of how a refusal names its place. The folder is made once per process and its contents
 * are deleted on every request, so files from an earlier run, or an earlier request in the same
 * run, do not survive.
 */
#include "shared/fuzz/fuzzinput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace nivor::fuzz {

namespace fs = std::filesystem;

std::vector<std::string> SplitInput(const uint8_t* data, std::size_t size, std::size_t parts)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    std::size_t start = 0;
    // Stops one short of `parts` so that the rest stays whole: "a", NUL, "b", NUL, "c" in two
    // parts gives "a" and "b", NUL, "c"; in four parts it gives "a", "b", "c" and "".
    while (out.size() + 1 < parts) {
        const std::size_t nul = input.find('\0', start);
        if (nul == std::string::npos)
            break;
        out.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    out.push_back(start <= input.size() ? input.substr(start) : std::string());
    out.resize(parts);
    return out;
}

namespace {

struct Folder {
    std::string path;
    Folder()
    {
        // Memory-backed where there is such a folder (the writers sync every
        // file); a /dev/shm that cannot be written falls back to the
        // temporary folder rather than leaving every run without a folder.
        std::error_code ec;
        std::vector<fs::path> bases;
        if (fs::is_directory("/dev/shm", ec))
            bases.push_back("/dev/shm");
        bases.push_back(fs::temp_directory_path(ec));
        for (const fs::path& base : bases) {
            std::string pattern = (base / "nivor-fuzz-XXXXXX").string();
            // mkdtemp writes the name it made over the X's, so the pattern holds the real path
            // afterwards.
            if (mkdtemp(pattern.data())) {
                path = pattern;
                return;
            }
        }
        std::fprintf(stderr, "cannot make a work folder in /dev/shm or %s\n",
                     fs::temp_directory_path(ec).string().c_str());
        std::abort();
    }
    ~Folder()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

} // namespace

const std::string& FreshFolder()
{
    // Made on the first call; the reference returned stays good until static objects are destroyed
    // at exit.
    static Folder folder;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.path, ec))
        fs::remove_all(entry.path(), ec);
    return folder.path;
}

std::string CheckFileLineMessage(const std::string& message, const std::string& label)
{
    if (message.rfind(label + ":", 0) != 0)
        return "a refusal without its file: " + message;
    std::size_t i = label.size() + 1;
    // The form without a line number, as in "a.txt: text".
    if (message.compare(i, 1, " ") == 0)
        return {};
    const std::size_t digits = i;
    while (i < message.size() && message[i] >= '0' && message[i] <= '9')
        ++i;
    // For label "a.txt" and "a.txt:12: text" the digits run from 6 to 8 and ": " must follow at 8;
    // "a.txt:: text" has no digits and fails.
    if (i == digits || message.compare(i, 2, ": ") != 0)
        return "a refusal without its line: " + message;
    return {};
}

} // namespace nivor::fuzz
