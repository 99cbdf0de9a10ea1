#ifndef TESTS_SUPPORT_BUILDDIRS_H
#define TESTS_SUPPORT_BUILDDIRS_H

// The installation's folders of this build: its programs (the tests' own
// executable folder, whose stand-ins are the build's whatever a user put in
// build/bin) and the data the source tree ships. For a sheet or command
// under test that reads them but whose test is about something else.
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
