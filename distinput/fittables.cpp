/*
 * Cuts the title blocks of a comparison file into comma-ended table lines, and writes the case
 * list from success flags. The header and row functions differ only in line offset and leading
 * field, and share tableLine.
 */
#include "distinput/fittables.h"

#include "shared/fileio.h"
#include "shared/pestparameters.h"
#include "shared/strformat.h"

namespace {

bool blockLine(const std::string& text, const char* title, std::size_t offset, std::string& line)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find(title) == std::string::npos)
        ++k;
    // A missing title leaves k at the line count, so this one test covers both an absent block and
    // one cut short. With the title at index 10, offset 2 gives the names at 12 and offset 3 the
    // values at 13.
    if (k + offset >= lines.size())
        return false;
    line = lines[k + offset];
    return true;
}

bool tableLine(const std::string& text, const char* title, std::size_t offset, const std::string& head,
               std::string& line)
{
    std::string source;
    if (!blockLine(text, title, offset, source))
        return false;
    // The output is set only after the source line was found, so a failure leaves it as it was.
    line = head;
    for (const std::string& token : nivor::SplitBlankWords(source))
        line += token + ",";
    return true;
}

} // namespace

bool FitHeaderLine(const std::string& comp2exp, const char* title, std::string& line)
{
    return tableLine(comp2exp, title, 2, "Set-ID,", line);
}

bool FitRowLine(const std::string& comp2exp, const char* title, int caseNumber, std::string& line)
{
    return tableLine(comp2exp, title, 3, std::to_string(caseNumber) + ",", line);
}

bool ReadCaseFitLines(const std::string& comp2exp, int n, CaseFitLines& out)
{
    // Reading stops at the first line not found, so the result must be checked before out is used.
    return FitHeaderLine(comp2exp, kRmseTitle, out.rmseHeader) && FitHeaderLine(comp2exp, kR2Title, out.r2Header) &&
           FitRowLine(comp2exp, kRmseTitle, n, out.rmseRow) && FitRowLine(comp2exp, kR2Title, n, out.r2Row);
}

std::string CaseListLine(int caseNumber, bool successful)
{
    // The width of 10 fits "successful" exactly; the longer "unsuccessful" is written in full, not
    // cut.
    return nivor::StrFormat("Case %-5d : %10s", caseNumber, successful ? "successful" : "unsuccessful");
}

std::string CaseListText(const std::vector<bool>& successful)
{
    std::string out = "Good Parameter Case Numbers\r\n";
    int total = 0;
    for (std::size_t i = 0; i < successful.size(); ++i) {
        out += CaseListLine(static_cast<int>(i) + 1, successful[i]) + "\r\n";
        total += successful[i] ? 1 : 0;
    }
    return out + "Total Successful Cases: " + std::to_string(total);
}
