#ifndef CROPS_GENERICCROPSET_H
#define CROPS_GENERICCROPSET_H

// What the generic crop manager works on: the database's crops, from which
// custom crops are derived, and the scenario's custom crops in tab order.
// Saving writes only the custom crops, renumbered 1000, 1001 ... in tab
// order, under the database file's comment lines.

#include "crops/customcrop.h"
#include "crops/plgenfile.h"

#include <map>
#include <string>
#include <vector>

inline constexpr const char* kCustomCropChoice = "<Custom Crop>";
inline constexpr const char* kCropFileName = "plgen.dat";

class GenericCropSet {
public:
    // Reads the database file (every crop a base crop) and the scenario file
    // (its crops with an id of 1000 or more are the custom crops). Missing
    // files give no crops; a file that does not read is an error and the set
    // keeps nothing of it.
    CropFileRead Load(const std::string& databaseFile, const std::string& scenarioFile);

    std::vector<CCustomCrop>& BaseCrops() { return m_base; }
    const std::vector<CCustomCrop>& BaseCrops() const { return m_base; }
    // In tab order.
    std::vector<CCustomCrop>& CustomCrops() { return m_custom; }
    const std::vector<CCustomCrop>& CustomCrops() const { return m_custom; }

    // The base crops of a species (in capitals) for the second combo:
    // "<Custom Crop>", the names of the custom crops, then the names of the
    // database crops, each in list order.
    std::vector<std::string> BaseCropChoices(const std::string& species) const;

    // Adds a custom crop named `name` (blanks trimmed) of `species`, copied
    // from the crop `base` names (the first crop of the species for
    // "<Custom Crop>"; all values 0 when none matches), with the lowest id
    // from 1000 up that no custom crop has. Returns its tab index.
    int AddCrop(const std::string& species, const std::string& base, const std::string& name);
    void RemoveCrop(int index);

    // The scenario's file under the comment lines of `layout` (the database file).
    CropFile ScenarioFile(const CropFile& layout) const;
    // What saving does to the ids the scenario's file held: old id -> the
    // id ScenarioFile gives that crop, or 0 for a crop removed. Only ids
    // that change are listed. A scenario's crop selection names crops by
    // id, so it must follow these changes.
    std::map<int, int> SavedIdChanges() const;

private:
    const CCustomCrop* FindSource(const std::string& species, const std::string& base) const;
    std::vector<CCustomCrop> m_base;
    std::vector<CCustomCrop> m_custom;
    std::vector<int> m_origin;    // per custom crop: its id in the file read, 0 when added since
    std::vector<int> m_loadedIds; // the custom crops' ids in the file read
};

// The tab text of a custom crop: "(SPECIES) name".
std::string CropTabText(const CCustomCrop& crop);

#endif
