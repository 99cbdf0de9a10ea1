/*
 * Splits the text into lines, skips to the section's heading and takes the second word of each
 * line below it.
 */
#include "distinput/par2paroutputs.h"

#include "shared/fileio.h"

namespace nivor {

namespace {

// The words of a line: runs of characters between blanks, or the text
// between double quotes.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
        const bool quoted = line[at] == '"';
        const std::size_t begin = quoted ? at + 1 : at;
        std::size_t end = quoted ? line.find('"', begin) : line.find_first_of(" \t\r", begin);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(begin, end - begin));
        // Steps past the closing quote, which would otherwise open a new word; an unclosed quote
        // takes the rest of the line.
        at = quoted && end < line.size() ? end + 1 : end;
    }
    return words;
}

} // namespace

std::vector<std::string> Par2ParOutputFiles(const std::string& text)
{
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<std::string> outputs;
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("* template and model input") == std::string::npos)
        ++k;
    // Without the heading k is already past the last line, so the loop does not run and the list
    // stays empty.
    for (++k; k < lines.size() && lines[k].rfind("*", 0) != 0; ++k) {
        const std::vector<std::string> words = Words(lines[k]);
        if (words.size() < 2 || words[1].empty())
            continue;
        std::string model = words[1];
        // Repeated prefixes go too: "././a.dat" gives "a.dat", and a bare "./" leaves nothing and
        // is dropped.
        while (model.rfind("./", 0) == 0)
            model = model.substr(2);
        if (!model.empty())
            outputs.push_back(model);
    }
    return outputs;
}

} // namespace nivor
