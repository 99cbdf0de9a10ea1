/*
 * Finds sections in the observed-data text file by position. A flag line lists which sections are
 * present, and each present section follows as a header of lines containing '=' and then its data
 * lines. FindFlagLine reads from the top of the stream and stops just past that line, and
 * LocateSection counts header groups onward from there. The read, find and copy functions seek to
 * the positions it returns, so the stream must be seekable and start at the beginning.
 */
#include "observed/expdatasections.h"

#include "observed/expdataframe.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <fstream>
#include <istream>
#include <ostream>

namespace observed {

namespace {

bool HasEq(const std::string& line)
{
    return line.find('=') != std::string::npos;
}

std::vector<std::string> SplitTokens(const std::string& line)
{
    return SplitExpDataLine(line, " \t");
}

// Where the section of a set token starts (its first header line) and
// where its count line starts.
struct SectionPlace {
    std::streampos header;
    std::streampos body;
    int headerLines = 0;
};

// The sections carry no index in the file, so the target is found by counting. With the flag line
// "1 0 1 1" and flagIndex 3, tokens 0 and 2 are set before it, so k becomes 3 and the third group
// of '=' lines is its header. A flag that is absent or not set fails before any group is counted.
bool LocateSection(std::istream& in, int part, int flagIndex, SectionPlace& place)
{
    std::string flagLine;
    if (flagIndex < 0 || !FindFlagLine(in, part, flagLine))
        return false;
    const std::vector<std::string> tokens = SplitTokens(flagLine);
    if (flagIndex >= int(tokens.size()) || tokens[std::size_t(flagIndex)].find('1') == std::string::npos)
        return false;
    int k = 1;
    for (int i = 0; i < flagIndex; ++i)
        if (tokens[std::size_t(i)].find('1') != std::string::npos)
            ++k;

    std::string line;
    // Taken before the read, because the first header line's own start is the position to return.
    std::streampos before = in.tellg();
    if (!ReadExpDataLine(in, line) || !HasEq(line))
        return false; // the line after the flag line must open a section
    int group = 1;
    int groupLines = 1;
    std::streampos groupStart = before;
    bool inGroup = true;
    for (;;) {
        const std::streampos after = in.tellg();
        if (!ReadExpDataLine(in, line)) {
            // The last group may have no data line after it to close it, so the end of the file
            // closes it here.
            if (inGroup && group == k) {
                place = {groupStart, after, groupLines};
                return true;
            }
            return false;
        }
        // Consecutive lines with '=' form one group, and the '=' may stand anywhere in the line. A
        // data line containing one would therefore start a new group and shift the count for later
        // sections.
        if (HasEq(line)) {
            if (!inGroup) {
                ++group;
                groupStart = after;
                groupLines = 0;
                inGroup = true;
            }
            ++groupLines;
        } else if (inGroup) {
            if (group == k) {
                place = {groupStart, after, groupLines};
                return true;
            }
            inGroup = false;
        }
    }
}

// The clear comes first because a seek fails on a stream whose last read failed. Setting eofbit
// afterwards makes the caller's next read fail at once instead of returning unrelated lines.
void ToEnd(std::istream& in)
{
    in.clear();
    in.seekg(0, std::ios::end);
    in.setstate(std::ios::eofbit);
}

bool OpenForCopy(std::ifstream& in, const std::string& folder)
{
    const std::string path = ExpDataFileToCopy(folder);
    if (path.empty())
        return false;
    return nivor::OpenFileStream(path, in).ok;
}

std::string FirstExisting(const std::string& folder, const char* first, const char* second)
{
    for (const char* name : {first, second}) {
        const std::string path = nivor::FindPathNoCase(nivor::JoinPath(folder, name));
        if (!path.empty() && !nivor::IsDirectory(path))
            return path;
    }
    return {};
}

} // namespace

// Runs of separators collapse and no empty token is returned, so " 1\t0  1" split on blanks and
// tabs gives three tokens. A blank field therefore moves the tokens after it one position down.
std::vector<std::string> SplitExpDataLine(const std::string& line, const char* separators)
{
    const std::string seps(separators);
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && seps.find(line[i]) != std::string::npos)
            ++i;
        const std::size_t start = i;
        while (i < line.size() && seps.find(line[i]) == std::string::npos)
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ReadExpDataLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // Drops the carriage return of a CRLF ending, so that callers compare and copy the bare text.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool FindFlagLine(std::istream& in, int part, std::string& flagLine)
{
    std::string line1, line2, line;
    if (!ReadExpDataLine(in, line1) || !ReadExpDataLine(in, line2))
        return false;
    // With this banner on the second line, three more lines are skipped before the search for the
    // flag line begins.
    if (line2.find("=   Horizon.out") != std::string::npos)
        for (int i = 0; i < 3; ++i)
            if (!ReadExpDataLine(in, line))
                return false;
    // An empty line also counts as a line without '=', so it can be taken as the flag line and
    // then yields no tokens.
    auto nextWithoutEq = [&](std::string& out) {
        while (ReadExpDataLine(in, out))
            if (out.empty() || !HasEq(out))
                return true;
        return false;
    };
    if (!nextWithoutEq(line))
        return false;
    // The daily part has its own flag line, the first one without '=' below its title. Any other
    // part value gets the first flag line.
    if (part == kDailyPart) {
        for (;;) {
            if (!ReadExpDataLine(in, line))
                return false;
            if (line.size() >= 22 && line.find("MEASURED DAILY RESULTS") != std::string::npos)
                break;
        }
        if (!nextWithoutEq(line))
            return false;
    }
    flagLine = line;
    return true;
}

bool FindExpDataSection(std::istream& in, int part, int flagIndex)
{
    SectionPlace place;
    if (!LocateSection(in, part, flagIndex, place)) {
        ToEnd(in);
        return false;
    }
    // Locating may have run into the end of the file, and the seek needs a stream without a failed
    // state.
    in.clear();
    in.seekg(place.body);
    return true;
}

bool ReadExpDataSection(std::istream& in, int part, int flagIndex, ExpDataSectionLines& section)
{
    section = {};
    SectionPlace place;
    if (!LocateSection(in, part, flagIndex, place))
        return false;
    in.clear();
    in.seekg(place.header);
    std::string line;
    for (int i = 0; i < place.headerLines && ReadExpDataLine(in, line); ++i)
        section.header.push_back(line);
    // The body starts at the count line and runs to the next line beginning with '='. Empty lines
    // are kept as part of it.
    while (ReadExpDataLine(in, line) && (line.empty() || line[0] != '='))
        section.body.push_back(line);
    return true;
}

// Needs both a flag whose leading integer is exactly 1 and the title somewhere from the flag line
// to the end of the file. The title's place is not matched against the flag's position.
bool IsExpDataFlagSet(const std::string& folder, const std::string& sectionTitle, int part, int flagIndex)
{
    std::ifstream in;
    if (!OpenForCopy(in, folder))
        return false;
    std::string line;
    if (flagIndex < 0 || !FindFlagLine(in, part, line))
        return false;
    const std::vector<std::string> tokens = SplitTokens(line);
    int value = 0;
    if (flagIndex >= int(tokens.size()) || ParseLeadingInt(tokens[std::size_t(flagIndex)], value) != NumberStatus::Ok ||
        value != 1)
        return false;
    do {
        if (line.find(sectionTitle) != std::string::npos)
            return true;
    } while (ReadExpDataLine(in, line));
    return false;
}

// Copies from the count line on, without the header lines, and ends each line with kLineEnd
// whatever the source used. Writes nothing when the file or section is not found.
void CopyExpDataSection(std::ostream& out, const std::string& folder, int part, int flagIndex)
{
    std::ifstream in;
    if (!OpenForCopy(in, folder) || !FindExpDataSection(in, part, flagIndex))
        return;
    std::string line;
    while (ReadExpDataLine(in, line) && (line.empty() || line[0] != '='))
        out << line << kLineEnd;
}

// Loading tries kExpDataTempFile first, while ExpDataFileToCopy tries kExpDataFile first. Each
// falls back to the other name, and the result is empty when neither exists as a file.
std::string ExpDataFileToLoad(const std::string& folder)
{
    return FirstExisting(folder, kExpDataTempFile, kExpDataFile);
}

std::string ExpDataFileToCopy(const std::string& folder)
{
    return FirstExisting(folder, kExpDataFile, kExpDataTempFile);
}

} // namespace observed
