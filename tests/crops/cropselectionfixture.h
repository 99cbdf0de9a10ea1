#ifndef TESTS_CROPS_CROPSELECTIONFIXTURE_H
#define TESTS_CROPS_CROPSELECTIONFIXTURE_H

// A scenario folder ("scen"), a database folder ("db", the shipped crop
// databases) and a start-up folder ("startup", the quick-crop templates),
// as the installation's folders (Dirs), with empty records of the test's own and
// no selected crops.

#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CropFoldersTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::string Scen(const std::string& name) const { return dir.file("scen/" + name); }
    void WriteScen(const std::string& name, const std::string& text) const { dir.write("scen/" + name, text); }
    std::string ReadScen(const std::string& name) const { return dir.read("scen/" + name); }
    // The installation's folders the pages and editors are given.
    WorkbenchDirs Dirs() const { return {.startup = dir.file("startup"), .database = dir.file("db")}; }
    // A shipped file of data/.
    static std::string Shipped(const std::string& name);

    TempDir dir;
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
};

#endif
