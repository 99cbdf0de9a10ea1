/*
 * Lays out a project folder with one runnable scenario, its weather moved to the project level,
 * and fills the caller's settings to match. The steps depend on order: the inputs are written
 * first, then the weather is moved, then "ipnames.dat" is rewritten to point at its new place.
 */
#include "tests/distinput/runfixture.h"

#include "shared/cmastero.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "tests/standins/scenariofixture.h"

#include <stdexcept>

// Assigns only the fields set below, so the others keep the caller's values. Throws when the
// weather cannot be copied or a source file cannot be read.
DistInputProject WriteDistInputProject(const std::string& project, CDistInputSettings& s, const RunFixtureOptions& ro)
{
    const DistInputProject where{project, "Field", nivor::JoinPath(project, "Field"), nivor::JoinPath(project, "met")};
    FixtureOptions o;
    o.beginYear = 2021;
    o.days = ro.days;
    WriteScenarioInputs(where.scenarioDir, o);
    // The weather beside the scenario, as in a project.
    const std::string oldMet = nivor::JoinPath(where.scenarioDir, "met");
    if (const nivor::FileResult r = nivor::CopyFolderTree(oldMet, where.metDir); !r.ok)
        throw std::runtime_error("the fixture's weather was not copied: " + r.error);
    nivor::DeleteFolderTree(oldMet);
    std::string ip = IpnamesText(where.scenarioDir, o);
    // Each search starts again from the front, which ends because the new path does not contain
    // the old one: "/p/Field/met" becomes "/p/met".
    for (std::size_t at; (at = ip.find(oldMet)) != std::string::npos;)
        ip.replace(at, oldMet.size(), where.metDir);
    nivor::WriteFileAtomic(nivor::JoinPath(where.scenarioDir, "ipnames.dat"), ip);
    CMastero control{};
    WriteControlFile(where.scenarioDir, control);
    // Its results current, as a run of the scenario leaves them.
    nivor::WriteFileAtomic(nivor::JoinPath(where.scenarioDir, "Scenario.qvp"), "Field\r\nfixture\r\n100\r\n100\r\n1   0\r\n");
    for (const char* file : {"examples/Example/Loam Maize/expdata.dat", "tests/data/estimation/scenario/mzcer040.cul",
                             "tests/data/estimation/scenario/QVCropSel.qvq"}) {
        std::string bytes;
        if (!nivor::ReadFileBytes(nivor::JoinPath(NIVOR_SOURCE_DIR, file), bytes).ok)
            throw std::runtime_error(std::string("missing fixture ") + file);
        nivor::WriteFileAtomic(nivor::JoinPath(where.scenarioDir, nivor::PathName(file)), bytes);
    }
    s.nCrops = 1;
    s.anCropModelType[0] = 1, s.anCultivarIndex[0] = 0, s.abCropVaried[0] = 1;
    s.abVaryP1[0] = s.abVaryG2[0] = 1;
    // Each varied coefficient starts inside its range, 160 in 140 to 190 and 750 in 700 to 800;
    // those not varied get an initial value alone.
    s.adInitP1[0] = 160, s.adMinP1[0] = 140, s.adMaxP1[0] = 190;
    s.adInitG2[0] = 750, s.adMinG2[0] = 700, s.adMaxG2[0] = 800;
    s.adInitP2[0] = 0.75, s.adInitP5[0] = 780, s.adInitG3[0] = 8.5, s.adInitPHINT[0] = 49;
    s.nDistribution = 1;
    s.nSamplingMethod = 1;
    s.nSeed = 4321;
    s.nCpuShare = 2;
    return where;
}
