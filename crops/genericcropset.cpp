#include "crops/genericcropset.h"

#include "crops/cropids.h"
#include "shared/strformat.h"

#include <algorithm>

CropFileRead GenericCropSet::Load(const std::string& databaseFile, const std::string& scenarioFile)
{
    m_base.clear();
    m_custom.clear();
    CropFile database, scenario;
    CropFileRead r = ReadCropFile(databaseFile, database);
    if (!r.ok)
        return r;
    r = ReadCropFile(scenarioFile, scenario);
    if (!r.ok)
        return r;
    m_base = std::move(database.crops);
    for (CCustomCrop& crop : scenario.crops)
        if (CropId(crop.m_idLine) >= kFirstCustomGenericId)
            m_custom.push_back(std::move(crop));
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
    for (const auto* list : {&m_base, &m_custom})
        for (const CCustomCrop& crop : *list)
            if (crop.m_idLine.find(species) != std::string::npos &&
                (base == kCustomCropChoice || CropName(crop.m_idLine) == base))
                return &crop;
    return nullptr;
}

int GenericCropSet::AddCrop(const std::string& species, const std::string& base, const std::string& name)
{
    int id = kFirstCustomGenericId;
    while (std::any_of(m_custom.begin(), m_custom.end(),
                       [id](const CCustomCrop& c) { return CropId(c.m_idLine) == id; }))
        ++id;
    const CCustomCrop* source = FindSource(species, base);
    CCustomCrop crop = source ? *source : CCustomCrop{};
    crop.m_idLine = MakeCropIdLine(id, species, nivor::Trim(name));
    m_custom.push_back(std::move(crop));
    return int(m_custom.size()) - 1;
}

void GenericCropSet::RemoveCrop(int index)
{
    if (index >= 0 && index < int(m_custom.size()))
        m_custom.erase(m_custom.begin() + index);
}

CropFile GenericCropSet::ScenarioFile(const CropFile& layout) const
{
    CropFile file = layout;
    file.crops = m_custom;
    for (std::size_t i = 0; i < file.crops.size(); ++i)
        file.crops[i].m_idLine = RenumberCropIdLine(file.crops[i].m_idLine, kFirstCustomGenericId + int(i));
    return file;
}

std::string CropTabText(const CCustomCrop& crop)
{
    return nivor::StrFormat("(%s) %s", CropSpecies(crop.m_idLine).c_str(), CropName(crop.m_idLine).c_str());
}
