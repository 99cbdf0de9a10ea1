/*
 * Keeps the scenario's custom crops in tab order next to a parallel list of the ids they had in
 * the file, so that saving can renumber them and still tell which crop went where. Load fills both
 * lists and the loaded ids, AddCrop and RemoveCrop edit the two in step, and ScenarioFile numbers
 * the crops by position. SavedIdChanges compares those positions with the remembered ids, so it
 * describes the file ScenarioFile would give at that moment.
 */
#include "crops/genericcropset.h"

#include "crops/cropids.h"
#include "shared/strformat.h"

#include <algorithm>

CropFileRead GenericCropSet::Load(const std::string& databaseFile, const std::string& scenarioFile)
{
    m_base.clear();
    m_custom.clear();
    m_origin.clear();
    m_loadedIds.clear();
    CropFile database, scenario;
    CropFileRead r = ReadCropFile(databaseFile, database);
    if (!r.ok)
        return r;
    r = ReadCropFile(scenarioFile, scenario);
    if (!r.ok)
        return r;
    // Filled only once both files have been read, so a failure in either one leaves the set empty.
    m_base = std::move(database.crops);
    for (CCustomCrop& crop : scenario.crops)
        if (const int id = CropId(crop.m_idLine); id >= kFirstCustomGenericId) {
            m_custom.push_back(std::move(crop));
            m_origin.push_back(id);
            m_loadedIds.push_back(id);
        }
    return {};
}

std::vector<std::string> GenericCropSet::BaseCropChoices(const std::string& species) const
{
    std::vector<std::string> choices{kCustomCropChoice};
    for (const auto* list : {&m_custom, &m_base})
        for (const CCustomCrop& crop : *list)
            if (crop.m_idLine.find(species) != std::string::npos)
                choices.push_back(CropName(crop.m_idLine));
    return choices;
}

const CCustomCrop* GenericCropSet::FindSource(const std::string& species, const std::string& base) const
{
    // The database crops come first, so "<Custom Crop>" takes a custom crop only when the database
    // has none of the species.
    for (const auto* list : {&m_base, &m_custom})
        for (const CCustomCrop& crop : *list)
            if (crop.m_idLine.find(species) != std::string::npos &&
                (base == kCustomCropChoice || CropName(crop.m_idLine) == base))
                return &crop;
    return nullptr;
}

int GenericCropSet::AddCrop(const std::string& species, const std::string& base, const std::string& name)
{
    // With 1000 and 1002 taken this gives 1001. The id only has to be unique until saving, when
    // ScenarioFile numbers by position.
    int id = kFirstCustomGenericId;
    while (std::any_of(m_custom.begin(), m_custom.end(),
                       [id](const CCustomCrop& c) { return CropId(c.m_idLine) == id; }))
        ++id;
    const CCustomCrop* source = FindSource(species, base);
    CCustomCrop crop = source ? *source : CCustomCrop{};
    crop.m_idLine = MakeCropIdLine(id, species, nivor::Trim(name));
    m_custom.push_back(std::move(crop));
    // 0 marks a crop the file did not hold, which SavedIdChanges passes over.
    m_origin.push_back(0);
    return int(m_custom.size()) - 1;
}

void GenericCropSet::RemoveCrop(int index)
{
    if (index >= 0 && index < int(m_custom.size())) {
        m_custom.erase(m_custom.begin() + index);
        if (index < int(m_origin.size()))
            m_origin.erase(m_origin.begin() + index);
    }
}

CropFile GenericCropSet::ScenarioFile(const CropFile& layout) const
{
    CropFile file = layout;
    file.crops = m_custom;
    for (std::size_t i = 0; i < file.crops.size(); ++i)
        file.crops[i].m_idLine = RenumberCropIdLine(file.crops[i].m_idLine, kFirstCustomGenericId + int(i));
    return file;
}

std::map<int, int> GenericCropSet::SavedIdChanges() const
{
    std::map<int, int> changes;
    // Each loaded id starts as removed, and a crop still in the list then overwrites its entry.
    // Loaded 1000, 1001 and 1002 with 1001 removed give 1001 -> 0 and 1002 -> 1001; 1000 keeps its
    // id and is dropped below.
    for (int id : m_loadedIds)
        changes[id] = 0;
    for (std::size_t i = 0; i < m_origin.size(); ++i)
        if (m_origin[i] != 0)
            changes[m_origin[i]] = kFirstCustomGenericId + int(i);
    for (auto it = changes.begin(); it != changes.end();)
        it = it->first == it->second ? changes.erase(it) : std::next(it);
    return changes;
}

std::string CropTabText(const CCustomCrop& crop)
{
    return nivor::StrFormat("(%s) %s", CropSpecies(crop.m_idLine).c_str(), CropName(crop.m_idLine).c_str());
}
