// The application's file services: comment lines, directory listing and the
// database-location block of DSSAT control files.

#include "app/nivor98app.h"

#include "app/globals.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>

namespace {

const size_t kMaxLine = 259;

bool ReadCappedLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxLine)
        line.resize(kMaxLine);
    return true;
}

const char* const kBlockRule = "====================================================";

} // namespace

std::string CNIVOR98App::CopyCommentLines(std::istream& in, std::ostream& out)
{
    std::string line;
    while (ReadCappedLine(in, line)) {
        if (line.empty() || line[0] != '=')
            return line;
        out << line << '\n';
    }
    return {};
}

bool CNIVOR98App::FindFilesToList(const std::string& pattern, const std::string& dir)
{
    g_astrFoundFiles = nivor::FindFilesToList(dir, pattern, nivor::FindKind::Both);
    return g_astrFoundFiles.empty();
}

void CNIVOR98App::UpdateDatabaseLocationsIn(const std::string& folder)
{
    for (const std::string& name : nivor::FindFilesToList(folder, "*.qvx", nivor::FindKind::Files))
        UpdateDatabaseLocations(nivor::JoinPath(folder, name).c_str());
    g_astrFoundFiles.clear();
}

void CNIVOR98App::UpdateDatabaseLocations(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out.imbue(std::locale::classic());

    // Records A, B and C, each after its comment lines.
    for (int i = 0; i < 3; ++i)
        out << CopyCommentLines(in, out) << '\n';

    // Record D: a count, then that many numbers.
    const std::string countLine = CopyCommentLines(in, out);
    out << countLine << '\n';
    long long n = 0;
    if (ParseLeadingLong(countLine, n) != NumberStatus::Ok)
        n = 0;
    in.imbue(std::locale::classic());
    for (long long i = 0; i < n; ++i) {
        float value = 0;
        if (!(in >> value))
            break;
        out << value << '\n';
    }

    // The numbers end their line, so this is normally the empty rest of it;
    // otherwise the old block's header was just copied as comments and its
    // first line is dropped.
    if (CopyCommentLines(in, out).empty())
        out << kBlockRule << '\n' << "= DATABASE FILE LOCATIONS" << '\n' << kBlockRule << '\n';

    // Paths keep their real case, and the DSSAT folder its spelling on disk:
    // the file system here tells cases apart.
    out << nivor::ResolvePathNoCase(nivor::JoinPath(g_strDatabaseDir, "DSSAT")) << "/\n";
    out << g_strScenarioDir << "/\n";
    out << g_astrCultivarFiles.size() << '\n';
    for (const std::string& file : g_astrCultivarFiles)
        out << nivor::ToUpperAscii(file.substr(0, 8)) << '\n';

    in.close();
    nivor::WriteFileAtomic(path, out.str());
}
