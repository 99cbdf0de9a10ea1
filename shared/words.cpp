#include "shared/words.h"

std::vector<std::string> SplitWords(std::string_view line, std::string_view separators)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        i = line.find_first_not_of(separators, i);
        if (i == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find_first_of(separators, i), line.size());
        out.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}
