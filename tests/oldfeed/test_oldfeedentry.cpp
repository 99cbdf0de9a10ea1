// The C entry points as the workbench binds them: liboldfeed.so loaded from
// the executable directory, its symbols looked up by name.

#include "tempdir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Owns one dlopen handle for the length of a test, so function pointers taken from Symbol must not
// be called after the object is gone. RTLD_NOW makes unresolved symbols fail at load time, and
// RTLD_LOCAL keeps the library's names out of the global lookup.
class OldfeedLibrary {
public:
    OldfeedLibrary() : m_handle(dlopen(NIVOR_BIN_DIR "/liboldfeed.so", RTLD_NOW | RTLD_LOCAL)) {}
    ~OldfeedLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    // Null means either that the library did not load or that the name is not exported, so the
    // tests assert Loaded() first.
    void* Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }
    bool Loaded() const { return m_handle != nullptr; }

private:
    void* m_handle;
};

using ReadInNivor = void (*)(const char*);
using ReadInNivorChecked = int (*)(const char*, char*, int);

} // namespace

TEST(OldfeedEntry, CheckedEntryWritesTheImagesIntoTheCurrentFolder)
{
    OldfeedLibrary lib;
    ASSERT_TRUE(lib.Loaded()) << dlerror();
    auto checked = reinterpret_cast<ReadInNivorChecked>(lib.Symbol("read_in_NIVOR_checked"));
    ASSERT_NE(checked, nullptr);

    ScopedTempCwd cwd;
    // Filled beforehand so that the empty text expected after success shows that the call itself
    // cleared the buffer.
    char message[256] = "unchanged";
    const std::string dir = TestDataPath("oldfeed/keyword");
    ASSERT_EQ(checked(dir.c_str(), message, sizeof message), 1) << message;
    EXPECT_STREQ(message, "");
    EXPECT_EQ(fs::file_size("qvzzzz.000"), 4160u);
    EXPECT_EQ(fs::file_size("qvzzzz.001"), 1784u);
    EXPECT_EQ(fs::file_size("qvzzzz.002"), 353020u);
}

TEST(OldfeedEntry, FailuresComeBackAsTextAndTheProcessGoesOn)
{
    OldfeedLibrary lib;
    ASSERT_TRUE(lib.Loaded()) << dlerror();
    auto checked = reinterpret_cast<ReadInNivorChecked>(lib.Symbol("read_in_NIVOR_checked"));
    auto legacy = reinterpret_cast<ReadInNivor>(lib.Symbol("read_in_NIVOR"));
    ASSERT_NE(checked, nullptr);
    ASSERT_NE(legacy, nullptr);

    ScopedTempCwd cwd;
    TempDir legacyDir;
    legacyDir.write("nivor.dat", "=  SITE\n1.0 2.0 three\n");
    legacyDir.write("qvinit.dat", "0\n");

    // Deliberately too small: the part of the message after the directory is already 61 characters
    // long, so the whole text cannot fit in 63 characters and a terminator.
    char message[64];
    EXPECT_EQ(checked(legacyDir.path().c_str(), message, sizeof message), 0);
    // Cut to the buffer, always terminated.
    const std::string full = legacyDir.path() + "/nivor.dat:2: site: value 3: expected a number, found \"three\"";
    EXPECT_EQ(std::string(message), full.substr(0, sizeof message - 1));
    EXPECT_EQ(checked(nullptr, message, sizeof message), 0);
    EXPECT_STREQ(message, "Can't open nivor.dat");
    // With no buffer at all the failure is still told by the return value.
    EXPECT_EQ(checked(legacyDir.path().c_str(), nullptr, 0), 0);

    legacy(legacyDir.path().c_str()); // reports on stderr, returns
    EXPECT_TRUE(fs::is_empty(cwd.path()));
}

TEST(OldfeedEntry, ExportsOnlyItsOwnNames)
{
    OldfeedLibrary lib;
    ASSERT_TRUE(lib.Loaded()) << dlerror();
    EXPECT_NE(lib.Symbol("read_in_NIVOR"), nullptr);
    // The copies of the shared helpers inside stay private.
    EXPECT_EQ(lib.Symbol("_Z9DayOfYeariii"), nullptr);
}
