/*
 * Reads one property's sets from arbitrary text, then writes and rereads them in several ways,
 * returning a message at the first mismatch. The early checks judge the read itself, the later
 * ones what a save does to its own section, to the others and to the banner.
 */
#include "distinput/fuzz/custdistfuzzharness.h"

#include "distinput/custdistfile.h"
#include "shared/fileio.h"


namespace distinput {

std::string CheckCustomDistribution(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    // The remainder keeps any byte within the valid properties; the size test above must come
    // first, as data[0] is read here.
    const int property = data[0] % custdist::kProperties;
    const std::vector<std::string> lines =
        nivor::SplitLines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // Starting at -1 exposes a reader that doesn't set the count, since the test below refuses
    // negative values.
    int notes = -1;
    const custdist::Sets sets = custdist::ReadSets(lines, property, &notes);
    for (const auto& set : sets)
        if (set.empty())
            return "an empty set was read";
    if (custdist::ReadSets(lines, property) != sets)
        return "counting the notes changed the sets";
    // A file without notes loses nothing when its sets are written back;
    // one with notes is told about.
    std::size_t layerLines = 0;
    for (const auto& set : sets)
        layerLines += set.size();
    if (notes < 0 || std::size_t(notes) > layerLines)
        return "more notes than layer lines";

    const std::vector<std::string> written = custdist::ReplaceSets(lines, property, sets);
    int notesAfter = -1;
    // Rereading must give equal sets and a note count of 0, because only the values were handed to
    // the rewrite.
    if (custdist::ReadSets(written, property, &notesAfter) != sets)
        return "the sets written back read differently";
    if (notesAfter != 0)
        return "a rewrite kept words after a value";
    for (const auto& set : sets)
        for (const std::string& v : set)
            if (v.find('=') != std::string::npos)
                return "a value holds the section mark";

    // A save of one section never moves another, and its sets read back
    // whether the file held the section or not.
    const custdist::Sets one = {{"0.3", "0.2"}};
    // Every save starts from the original lines, not from an earlier save, so a mismatch belongs
    // to the one property p. All other sections are then compared with their state in the input.
    for (int p = 0; p < custdist::kProperties; ++p) {
        const std::vector<std::string> saved = custdist::ReplaceSets(lines, p, one);
        if (custdist::ReadSets(saved, p) != one)
            return "sets saved into this file read back otherwise";
        for (int q = 0; q < custdist::kProperties; ++q)
            if (q != p && custdist::ReadSets(saved, q) != custdist::ReadSets(lines, q))
                return "a save of one section changed another";
    }

    // The banner checks use nothing of the input but the property.
    const custdist::Sets none = custdist::ReadSets(custdist::BannerLines(), property);
    if (!none.empty())
        return "the banner holds sets";
    if (custdist::ReadSets(custdist::ReplaceSets(custdist::BannerLines(), property, one), property) != one)
        return "sets written into the banner read differently";
    return {};
}

} // namespace distinput
