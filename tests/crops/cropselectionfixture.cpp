/*
 * Gives each test a scenario, a database and a start-up folder, the last two filled with copies of
 * the shipped data files that it may change.
 */
#include "cropselectionfixture.h"

#include "shared/fileio.h"
#include "shared/fileops.h"

std::string CropFoldersTest::Shipped(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/" + name, bytes).ok) << name;
    return bytes;
}

void CropFoldersTest::SetUp()
{
    // The parent db comes before db/DSSAT, so each folder is made inside an existing one.
    for (const char* folder : {"scen", "db", "db/DSSAT", "startup"})
        ASSERT_TRUE(nivor::MakeDirectory(dir.file(folder)).ok);
    for (const char* name : {"PLGEN.DAT", "HERMES.dat", "QckPlntInfo.qvq", "QckTreeInfo.qvq", "QckTurfInfo.qvq",
                             "DSSAT/dssat.qvx", "DSSAT/mzcer040.cul"})
        dir.write(std::string("db/") + name, Shipped(name));
    for (const char* name : {"qckplnt.dat", "qcktree.dat", "qckturf.dat"})
        dir.write(std::string("startup/") + name, Shipped(name));
}
