/*
 * Makes sample crops and reads and writes crop files for the crop tests. A written file starts
 * from the parsed database file, whose crops are swapped for the caller's while the rest of its
 * layout is kept.
 */
#include "cropfixtures.h"

#include "shared/fileio.h"

#include <gtest/gtest.h>

CCustomCrop SampleCrop(const std::string& idLine, float fraction, bool flags)
{
    CCustomCrop crop(idLine);
    // Reals are numbered from 1 up to and including kReals: with 0.25, R(1) is 1.25.
    for (int n = 1; n <= CCustomCrop::kReals; ++n)
        crop.R(n) = float(n) + fraction;
    crop.m_bNFixing = crop.m_bNoduleSim = crop.m_bVernalization = crop.m_bUseGdd = flags;
    return crop;
}

std::string DatabaseFile()
{
    return std::string(NIVOR_SOURCE_DIR) + "/data/PLGEN.DAT";
}

CropFile DatabaseLayout()
{
    CropFile layout;
    const CropFileRead r = ReadCropFile(DatabaseFile(), layout);
    EXPECT_TRUE(r.ok && !r.missing) << r.error;
    return layout;
}

void WriteCropFile(const std::string& path, const std::vector<CCustomCrop>& crops)
{
    CropFile file = DatabaseLayout();
    file.crops = crops;
    ASSERT_TRUE(nivor::WriteFileAtomic(path, FormatCropFile(file)).ok);
}

std::vector<CCustomCrop> ReadCrops(const std::string& path)
{
    CropFile file;
    const CropFileRead r = ReadCropFile(path, file);
    EXPECT_TRUE(r.ok) << r.error;
    return file.crops;
}
