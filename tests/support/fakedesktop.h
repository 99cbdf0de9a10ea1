#ifndef TESTS_SUPPORT_FAKEDESKTOP_H
#define TESTS_SUPPORT_FAKEDESKTOP_H

// A desktop whose opener is ours: "xdg-mime" names an application for every
// file and "xdg-open" ends with the given exit code (after `seconds`; a
// desktop without its terminal program exits 4 at once). Both come first on
// PATH while the object lives; what xdg-open was asked to open is logged.

#include "tempdir.h"

#include <string>

class FakeDesktop {
public:
    explicit FakeDesktop(int openerExitCode, int seconds = 0);
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;
    // The paths xdg-open was given, one a line.
    std::string Opened() const;

private:
    TempDir m_bin;
    std::string m_oldPath;
};

#endif
