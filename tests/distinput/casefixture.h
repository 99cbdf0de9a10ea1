#ifndef TESTS_DISTINPUT_CASEFIXTURE_H
#define TESTS_DISTINPUT_CASEFIXTURE_H

// A project with one scenario "Base" after a distributed-input run of one
// varied layer value (bd_1) and one cultivar coefficient (1p1): its
// templates, par2par inputs holding the initial values, the parameter
// files of cases 3 and 7, and the fit tables. The workbench's scenario
// operations are stood in for (a folder copy that drops "cntrl.dat" as the
// real Save As does); TEMPCHEK and par2par are the suite's stand-ins.

#include "distinput/casescenarios.h"
#include "tempdir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CaseFixture {
public:
    CaseFixture();
    ~CaseFixture();

    std::string project() const { return m_dir.path(); }
    std::string source() const { return project() + "/Base"; }
    std::string Read(const std::string& relative) const; // below the project

    nivor::CaseScenarioHooks Hooks(bool askAnswer = true);
    // The open scenario's records, read from "Base" as its window reads them.
    ScenarioRecords& Open() { return *m_open; }

    // What the hooks saw.
    std::vector<int> asked;
    std::vector<std::string> imported;           // folders
    std::map<std::string, std::string> engineSaw; // folder -> its nivor.dat when the engine ran
    std::vector<std::string> hidden;              // programs run without a window
    bool engineFails = false;

private:
    TempDir m_dir;
    std::unique_ptr<ScenarioRecords> m_open;
};

#endif
