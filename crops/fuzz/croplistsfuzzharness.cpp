/*
 * Feeds the same text to the loaders of the crop lists, whatever kind of file it resembles. The
 * generic list is rewritten and counted first, then a selection is saved and read back; last, the
 * entries of all these lists go through one check for separator characters. The first problem
 * found is returned.
 */
#include "crops/fuzz/croplistsfuzzharness.h"

#include "crops/cropselectionfiles.h"

#include <vector>

namespace crops {

namespace {

std::string CheckEntries(const std::vector<std::string>& entries, const char* list)
{
    for (const std::string& e : entries)
        if (e.find_first_of("\t\r\n") != std::string::npos)
            return std::string(list) + ": an entry holds a tab or a line end";
    return {};
}

} // namespace

std::string CheckCropListLoaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const GenericCropList generic = ReadGenericCropList(text);
    const std::string upgraded = UpgradeGenericCropText(text);
    if (UpgradeGenericCropText(upgraded) != upgraded)
        return "the generic id lines change again on a second rewrite";
    if (ReadGenericCropList(upgraded).entries.size() != generic.entries.size())
        return "the rewrite of the generic id lines changed their number";

    const std::vector<std::string> selection = ReadCropSelection(text);
    // The saved form is a count line followed by one entry a line, so an empty selection becomes
    // "0" and a line end.
    std::string saved = std::to_string(selection.size()) + "\n";
    for (const std::string& e : selection)
        saved += e + "\n";
    if (ReadCropSelection(saved) != selection)
        return "a saved crop selection reads back otherwise";
    // Only the number is compared: a tab inside an entry would split it in two and raise the
    // count.
    if (SplitSelectedCrops(JoinSelectedCrops(selection)).size() != selection.size())
        return "the selected crops do not survive the tab-separated list";

    // The name goes into the message, which tells which loader let a bad entry through.
    const struct {
        const char* name;
        std::vector<std::string> entries;
    } lists[] = {
        {"generic", generic.entries},
        {"upgraded", ReadGenericCropList(upgraded).entries},
        {"cultivars", ListCultivars(text, "maize")},
        {"HERMES", ReadHermesCropList(text).entries},
        {"quick", ReadQuickCropList(text)},
        {"turf", {ReadChosenTurf(text)}},
        {"selection", selection},
    };
    for (const auto& l : lists)
        if (std::string problem = CheckEntries(l.entries, l.name); !problem.empty())
            return problem;
    // The results are dropped; the calls are made so that a crash on an odd entry shows.
    for (const std::string& e : selection) {
        (void)PerennialOf(e);
        (void)SelectedCropId(e);
    }
    return {};
}

} // namespace crops
