/*
 * Adds one forage cutting and two yearly CO2 values to a scenario already on disk. The management
 * record is loaded, changed in memory and saved only after both text files are written, so a
 * failure there leaves the stored record as it was. The same two vectors feed the record and the
 * files, which keeps them in step.
 */
#include "examplemanagement.h"

#include "examplescenario.h"

#include "management/forgmowfile.h"
#include "management/yearco2file.h"
#include "shared/cmasterm.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/store.h"

#include <memory>

namespace example {

bool AddCuttingAndCo2(const std::string& scenarioDir, const std::string& startupDir, std::string& message)
{
    auto man = std::make_unique<CMasterm>();
    const StoreResult loaded = LoadStore(*man, scenarioDir);
    if (!loaded.ok) {
        message = loaded.message;
        return false;
    }
    CuttingEvent cut;
    cut.treatment = 1;
    cut.year = kYear;
    // The arguments run day, month, year: 15 August 2021 becomes day 227.
    cut.dayOfYear = DayOfYear(15, 8, kYear);
    cut.biomass = 0; // estimated from the residual height
    cut.height = 20;
    cut.leavePercent = 50;
    cut.vegetative = 1;
    const std::vector<CuttingEvent> cuts{cut};
    const std::vector<Co2Year> co2{{kYear - 1, 412}, {kYear, 415}};
    StoreCuttings(cuts, *man);
    StoreCo2Years(co2, *man);

    std::string templ;
    nivor::FileResult r = nivor::ReadFileBytes(nivor::JoinPath(startupDir, "FORGMOW.DAT"), templ);
    // The template's text is passed on so that its comment lines carry over.
    if (r.ok)
        r = nivor::WriteFileAtomic(nivor::JoinPath(scenarioDir, "FORGMOW.DAT"), FormatForgMow(templ, cuts));
    if (r.ok)
        r = nivor::WriteFileAtomic(nivor::JoinPath(scenarioDir, "yearco2.dat"), FormatYearCo2(co2));
    if (!r.ok) {
        message = r.error;
        return false;
    }
    const StoreResult saved = SaveStore(*man, scenarioDir);
    if (!saved.ok)
        message = saved.message;
    return saved.ok;
}

} // namespace example
