#ifndef TESTS_SUPPORT_BUILDDIRS_H
#define TESTS_SUPPORT_BUILDDIRS_H

// The installation's folders of this build: its programs and the data the
// source tree ships, as start-up finds them beside build/bin. For a sheet or
// command under test that reads them but whose test is about something else.
//
//   CMyPropertySheet sheet(records, dir.path(), BuildDirs());

#include "shared/workbenchdirs.h"

inline WorkbenchDirs BuildDirs()
{
    return {.executable = NIVOR_BIN_DIR,
            .startup = NIVOR_SOURCE_DIR "/data",
            .database = NIVOR_SOURCE_DIR "/data"};
}

#endif
