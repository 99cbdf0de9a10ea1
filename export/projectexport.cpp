/*
 * Exports a project by reading the scenario lines of "Project.qvp", replacing the target folder
 * and filling it scenario by scenario. ExportProject drives the run: it settles what happens to an
 * existing folder, then passes each accepted name to an Exporter, which copies some files
 * unchanged and rewrites others through the Service functions. A file that cannot be copied or
 * written does not stop the run; it becomes a line in the report's problems. Questions to the user
 * and progress go through callbacks, so nothing here depends on a window.
 */
#include "export/projectexport.h"

#include "export/crlf.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

namespace nivor {

namespace {

constexpr int kHeaderLines = 7;

void ReplaceAll(std::string& s, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// problem: "path: reason" when the file cannot be read.
bool ReadProjectLines(const std::string& projectDir, std::vector<std::string>& lines, std::string& problem)
{
    const std::string path = FindPathNoCase(JoinPath(projectDir, "Project.qvp"));
    if (path.empty()) {
        problem = JoinPath(projectDir, "Project.qvp") + ": no such file";
        return false;
    }
    const FileResult r = ReadTextLines(path, lines);
    problem = r.error;
    return r.ok;
}

// Carries the folders of one run and a reference to the caller's report, which must outlive it.
// The target path is worked out once in the constructor; creating that folder is left to
// ExportProject, before the first Write.
class Exporter {
public:
    Exporter(const std::string& projectDir, const std::string& metDir, ExportReport& report)
        : m_projectDir(projectDir), m_metDir(metDir), m_target(ExportFolder(projectDir)), m_report(report)
    {
    }

    void Scenario(const std::string& name);
    void Write(const std::string& path, const std::string& text)
    {
        const FileResult r = WriteFileAtomic(path, ToCrlf(text));
        if (!r.ok)
            m_report.problems.push_back("Not written: " + r.error);
    }
    const std::string& Target() const { return m_target; }

private:
    // A missing source is skipped; a copy that fails is listed.
    void Copy(const std::string& folder, const std::string& name, const std::string& toFolder)
    {
        const std::string from = FindPathNoCase(JoinPath(folder, name));
        if (from.empty() || IsDirectory(from))
            return;
        const FileResult r = CopyOneFile(from, JoinPath(toFolder, name), true);
        if (!r.ok)
            m_report.problems.push_back("Not copied: " + r.error);
    }

    std::string m_projectDir;
    std::string m_metDir;
    std::string m_target;
    ExportReport& m_report;
};

// Copies one scenario into its own subfolder of the target. The name is joined to paths as it
// stands, so it must have passed IsSafeScenarioName. A missing source folder or a failed
// MakeDirectory ends this scenario only.
void Exporter::Scenario(const std::string& name)
{
    const std::string src = FindPathNoCase(JoinPath(m_projectDir, name));
    if (src.empty() || !IsDirectory(src)) {
        m_report.problems.push_back("\"" + name + "\": the scenario folder is missing.");
        return;
    }
    const std::string dest = JoinPath(m_target, name);
    const FileResult made = MakeDirectory(dest);
    if (!made.ok) {
        m_report.problems.push_back("Not created: " + made.error);
        return;
    }
    for (const char* f : {"cntrl.dat", "expdata.dat", "plgen.dat", "qvinit.dat", "nivor.dat"})
        Copy(src, f, dest);
    for (const std::string& f : FindFilesToList(src, "*.cul", FindKind::Files))
        Copy(src, f, dest);

    // The third, fourth and seventh lines of "ipnames.dat" (indexes 2, 3 and 6) name the weather
    // files. They are taken after ServiceIpnamesLine has cut the folders off, because the files
    // are looked up in m_metDir. Without a readable "ipnames.dat" the names stay empty and no
    // weather file is copied.
    std::vector<std::string> weather(3);
    const std::string ipnames = FindPathNoCase(JoinPath(src, "ipnames.dat"));
    std::vector<std::string> lines;
    if (!ipnames.empty() && ReadTextLines(ipnames, lines).ok) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i] = ServiceIpnamesLine(lines[i]);
            if (i == 2)
                weather[0] = lines[i];
            else if (i == 3)
                weather[1] = lines[i];
            else if (i == 6)
                weather[2] = lines[i];
        }
        Write(JoinPath(dest, "ipnames.dat"), JoinLines(lines, LineEnd::LF));
    }
    for (const std::string& f : FindFilesToList(src, "*.qvx", FindKind::Files)) {
        std::vector<std::string> qvx;
        const FileResult r = ReadTextLines(JoinPath(src, f), qvx);
        if (!r.ok) {
            m_report.problems.push_back("Not copied: " + r.error);
            continue;
        }
        Write(JoinPath(dest, f), JoinLines(ServiceQvxLines(qvx), LineEnd::LF));
    }
    for (const std::string& w : weather) {
        // A weather name that is not a plain file name stays behind.
        if (w.empty() || !IsSafeScenarioName(w))
            continue;
        Copy(m_metDir, w, dest);
        const std::string twin = WeatherTwin(w);
        if (!twin.empty())
            Copy(m_metDir, twin, dest);
    }
}

} // namespace

bool IsSafeScenarioName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 259)
        return false;
    // Read as unsigned char: where char is signed, the bytes of a UTF-8 letter would be negative
    // and fail the test against 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

// Trailing separators go first, so "/p/Demo/" gives "/p/Demo-vaxo"; otherwise the result would be
// a folder "-vaxo" inside the project. A lone "/" is kept.
std::string ExportFolder(const std::string& projectDir)
{
    std::string dir = projectDir;
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir + "-vaxo";
}

bool CountScenarios(const std::string& projectDir, int& count, std::string* problem)
{
    std::vector<std::string> lines;
    std::string why;
    count = 0;
    if (!ReadProjectLines(projectDir, lines, why)) {
        if (problem)
            *problem = why;
        return false;
    }
    // The comparison comes before the unsigned subtraction: 9 lines give 2 scenarios, while 5
    // lines give 0 and not a huge wrapped number.
    count = lines.size() > kHeaderLines ? static_cast<int>(lines.size() - kHeaderLines) : 0;
    return true;
}

std::string RequestJsonText() { return "{\n    \"metainfo\": {},\n    \"parameter\": []\n}"; }

std::string ServicePropertiesText()
{
    return "# To change this license header, choose License Headers in Project Properties.\n"
           "# To change this template file, choose Tools | Templates\n"
           "# and open the template in the editor.\n"
           "\n"
           "# service endpoint, required\n"
           "#url=http://127.0.0.1:8080/vaxo-nivor/m/nivor/1.0\n"
           "url=http://vaxo.example.org/vaxo-nivor/m/nivor/1.0\n"
           "\n"
           "# number of concurrent tests, optional, defaults to 1\n"
           "concurrency=4\n"
           "\n"
           "# timeout for a single test, optional, defaults to 3000\n"
           "timeout=5000\n"
           "\n"
           "#\n"
           "test=none\n";
}

std::string ReadmeText()
{
    return "VAXO use information\n"
           "Will provide download information for a java program \n"
           "Java program will run your VAXO exported project\n";
}

// A line starting with "=" passes unchanged, even with slashes in it. Otherwise the text after the
// last slash of either kind remains: "C:\met\a.met" becomes "a.met", and a line without a slash
// stays whole.
std::string ServiceIpnamesLine(const std::string& line)
{
    if (!line.empty() && line[0] == '=')
        return line;
    const std::size_t cut = line.find_last_of("/\\");
    return cut == std::string::npos ? line : line.substr(cut + 1);
}

std::vector<std::string> ServiceQvxLines(const std::vector<std::string>& lines)
{
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("DATABASE FILE LOCATIONS") != std::string::npos) {
            header = i;
            break;
        }
    }
    // Without the block the replacement lines follow the whole file.
    const std::size_t keep = header == lines.size() ? lines.size() : header + 1;
    std::vector<std::string> out(lines.begin(), lines.begin() + keep);
    out.push_back(keep < lines.size() ? lines[keep] : "");
    out.push_back("${DSSAT}");
    out.push_back(".\\");
    for (std::size_t i = keep + 3; i < lines.size(); ++i)
        out.push_back(lines[i]);
    return out;
}

// Swaps the extension in either direction and keeps its case: "a.MET" gives "a.HMT" and "a.hmt"
// gives "a.met". Mixed case such as ".Met" matches neither test and gives "".
std::string WeatherTwin(const std::string& name)
{
    std::string twin = name;
    if (name.find(".MET") != std::string::npos || name.find(".met") != std::string::npos) {
        ReplaceAll(twin, ".MET", ".HMT");
        ReplaceAll(twin, ".met", ".hmt");
        return twin;
    }
    if (name.find(".HMT") != std::string::npos || name.find(".hmt") != std::string::npos) {
        ReplaceAll(twin, ".HMT", ".MET");
        ReplaceAll(twin, ".hmt", ".met");
        return twin;
    }
    return "";
}

ExportReport ExportProject(const std::string& projectDir, const std::string& metDir, const ExportCallbacks& callbacks)
{
    ExportReport report;
    std::vector<std::string> lines;
    std::string problem;
    if (!ReadProjectLines(projectDir, lines, problem))
        return report;
    report.projectFound = true;
    report.scenarios = lines.size() > kHeaderLines ? static_cast<int>(lines.size() - kHeaderLines) : 0;
    if (report.scenarios == 0)
        return report;

    Exporter exporter(projectDir, metDir, report);
    const std::string target = exporter.Target();
    // An existing folder without the marker may hold the user's own files, so it is deleted only
    // after a yes; a callback that is not set counts as a no.
    if (IsDirectory(target) && !PathExists(JoinPath(target, kExportMarker))) {
        if (!callbacks.confirmReplace || !callbacks.confirmReplace(target)) {
            report.abandoned = true;
            return report;
        }
    }
    // The folder is created only once the old one is really gone, so leftovers of an earlier
    // export cannot mix with the new files. Each retry starts again with the deletion.
    while (true) {
        if (PathExists(target))
            DeleteFolderTree(target);
        if (!PathExists(target) && MakeDirectory(target).ok)
            break;
        if (!callbacks.retryCreate || !callbacks.retryCreate()) {
            report.abandoned = true;
            return report;
        }
    }
    // Written before any scenario, so a folder left by an interrupted export is still recognised
    // and replaced without a question next time.
    exporter.Write(JoinPath(target, kExportMarker), "NIVOR2 export for the cloud service; replaced by the next export.\n");

    for (int i = 0; i < report.scenarios; ++i) {
        const std::string& line = lines[kHeaderLines + i];
        // The name is the part before "="; a line without "=" is used whole, because substr then
        // takes everything.
        const std::string name = line.substr(0, line.find('='));
        if (!name.empty()) {
            if (!IsSafeScenarioName(name)) {
                report.problems.push_back("\"" + name + "\" is not a folder name: skipped.");
            } else {
                exporter.Scenario(name);
                exporter.Write(JoinPath(target, name + "-req.json"), RequestJsonText());
                report.exported.push_back(name);
            }
        }
        // Also called for empty and refused names, so the position reaches report.scenarios at the
        // end of the loop.
        if (callbacks.progress)
            callbacks.progress(i + 1);
    }
    exporter.Write(JoinPath(target, "service.properties"), ServicePropertiesText());
    exporter.Write(JoinPath(target, "README.txt"), ReadmeText());
    return report;
}

} // namespace nivor
