/*
 * Gives a test a fresh folder that goes with its contents, a working directory of that kind for a
 * scope, and paths to the test data.
 */
#include "tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string tmpl = (fs::temp_directory_path() / "nivor-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form reports a failure without throwing, which a destructor must not do.
    fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const { return m_path + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const std::string p = file(name);
    // Lets name hold subfolders that do not exist yet, as in a/b.txt.
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p;
}

std::string TempDir::read(const std::string& name) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ScopedTempCwd::ScopedTempCwd()
{
    m_previous = fs::current_path().string();
    fs::current_path(m_dir.path());
}

ScopedTempCwd::~ScopedTempCwd()
{
    std::error_code ec;
    // Runs before the member m_dir is destroyed, so the process has left that folder by the time
    // it is removed.
    fs::current_path(m_previous, ec);
}

#ifndef NIVOR_TEST_DATA
#define NIVOR_TEST_DATA "tests/data"
#endif

std::string TestDataPath(const std::string& relative)
{
    // The environment variable wins over the compiled-in path.
    const char* env = std::getenv("NIVOR_TEST_DATA");
    return std::string(env ? env : NIVOR_TEST_DATA) + "/" + relative;
}
