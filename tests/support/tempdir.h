#ifndef TESTS_SUPPORT_TEMPDIR_H
#define TESTS_SUPPORT_TEMPDIR_H

// A fresh temporary folder per test, removed afterwards; and a guard that
// makes it the current directory and puts the old one back.

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes bytes to path()/name (folders created), returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string m_path;
};

class ScopedTempCwd {
public:
    ScopedTempCwd();
    ~ScopedTempCwd();
    const std::string& path() const { return m_dir.path(); }
    const TempDir& dir() const { return m_dir; }

private:
    TempDir m_dir;
    std::string m_previous;
};

// Path of a fixture under tests/data.
std::string TestDataPath(const std::string& relative);

#endif
