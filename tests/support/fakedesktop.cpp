/*
 * Writes two shell scripts into a temporary folder and puts it first on PATH, so programs started
 * meanwhile find them before the desktop's own.
 */
#include "fakedesktop.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

FakeDesktop::FakeDesktop(int openerExitCode, int seconds)
{
    m_bin.write("xdg-mime", "#!/bin/sh\n"
                            "case \"$2\" in filetype) echo text/plain ;; default) echo editor.desktop ;; esac\n");
    // The script finds its own folder through $0 and logs there, where Opened looks.
    m_bin.write("xdg-open", "#!/bin/sh\n"
                            "echo \"$1\" >> \"$(dirname \"$0\")/opened.log\"\n"
                            "sleep " + std::to_string(seconds) + "\n"
                            "exit " + std::to_string(openerExitCode) + "\n");
    for (const char* name : {"xdg-mime", "xdg-open"})
        fs::permissions(m_bin.file(name), fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    ::setenv("PATH", (m_bin.path() + ":" + m_oldPath).c_str(), 1);
}

FakeDesktop::~FakeDesktop() { ::setenv("PATH", m_oldPath.c_str(), 1); }

// Without a log nothing was opened yet, which gives an empty string.
std::string FakeDesktop::Opened() const
{
    std::error_code ec;
    return fs::exists(m_bin.file("opened.log"), ec) ? m_bin.read("opened.log") : std::string();
}
