// The application's file services: comment lines and the
// database-location block of DSSAT control files.

#include "app/nivor98app.h"

#include "platform/prompter.h"
#include "shared/cultivarlists.h"
#include "shared/dssatcontrolfile.h"
#include "shared/paths.h"

std::string CNIVOR98App::CopyCommentLines(std::istream& in, std::ostream& out)
{
    return nivor::CopyCommentLines(in, out);
}

// Works through the "*.qvx" files of the folder and goes on after a failure, so one bad file does
// not keep the others from being updated. The result is ok only when no update failed; a folder
// without such files is ok too.
nivor::FileResult CNIVOR98App::UpdateDatabaseLocationsIn(const std::string& folder) const
{
    nivor::FileResult all{true, {}};
    for (const std::string& name : nivor::FindFilesToList(folder, "*.qvx", nivor::FindKind::Files)) {
        const nivor::FileResult r = UpdateDatabaseLocations(nivor::JoinPath(folder, name).c_str(), folder);
        if (!r.ok) {
            // Must run before ok is cleared: ok still being true marks the first failure, which
            // gets no line break before it.
            all.error += (all.ok ? "" : "\n") + r.error;
            all.ok = false;
        }
    }
    return all;
}

void CNIVOR98App::UpdateDatabaseLocationsOrTell(const std::string& folder) const
{
    if (const nivor::FileResult r = UpdateDatabaseLocationsIn(folder); !r.ok)
        TellDatabaseLocationsNotUpdated(r.error);
}

void CNIVOR98App::TellDatabaseLocationsNotUpdated(const std::string& failures)
{
    AfxMessageBox("The database locations of these control files could not be updated:\n" + failures +
                      "\nThe engine reads the locations they hold now.",
                  MB_OK | MB_ICONWARNING);
}

// The database folder comes from the application's own folders, the scenario folder from the
// caller.
nivor::FileResult CNIVOR98App::UpdateDatabaseLocations(const char* path, const std::string& scenarioDir) const
{
    return nivor::WriteDatabaseLocations(path, m_dirs.database, scenarioDir, DefaultCultivarFiles().size());
}
