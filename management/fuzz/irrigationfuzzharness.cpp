/*
 * Runs one input through the irrigation pages' whole path: it is loaded as a grid file for each
 * kind of rule, converted into a record, checked against the record's limits and rebuilt into
 * grids, then loaded again as the monthly limits. The first broken rule ends the run with its
 * text. Steps whose results are not compared are there to be executed, so that the sanitizers of
 * the fuzz build can catch a bad access.
 */
#include "management/fuzz/irrigationfuzzharness.h"

#include "management/irrigationconversion.h"
#include "management/irrigationgrids.h"
#include "management/irrigationlimits.h"
#include "shared/cmasterm.h"
#include "shared/strformat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace management {

namespace {

using Grids = std::array<std::unique_ptr<GridCore>, 7>;

// Kinds count from 1, so slot 0 stays null and must not be dereferenced.
Grids LaidOut()
{
    Grids g;
    for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
        g[std::size_t(kind)] = std::make_unique<GridCore>();
        ApplyGridDesign(*g[std::size_t(kind)], IrrigationGridDesign(kind, "", "01011900", ""));
    }
    return g;
}

// The counts are checked because they bound the record's arrays. nku has to equal nmad for each
// converted rule, not merely stay in range.
std::string CheckRecord(const CMasterm& m)
{
    if (m.nappi < 0 || m.nappi > 200)
        return "a rule count outside 0-200";
    for (int r = 0; r < m.nappi; ++r) {
        if (m.itoi[r] < 1 || m.itoi[r] > kIrrigationKinds)
            return "a converted rule of no kind";
        if (m.nmad[r] < 0 || m.nmad[r] > 20 || m.nku[r] != m.nmad[r])
            return "a set count outside 0-20";
        if (m.nvdoi[r] < 0 || m.nvdoi[r] > 10 || m.noirr[r] < 0 || m.noirr[r] > 10)
            return "more amounts or events than a rule takes";
    }
    return {};
}

} // namespace

std::string CheckIrrigationGrids(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The editors refuse what the record cannot hold before the grid takes the file.
    const std::string problem = IrrigationGridFileProblem(text, "ITInterval.ss2");
    // The check runs once under one fixed name, which the message must then carry; the loads below
    // use each kind's own file name.
    if (!problem.empty() && !nivor::IsFileLineMessage(problem, "ITInterval.ss2"))
        return "refused without file and line: " + problem;
    Grids grids = LaidOut();
    ConstIrrigationGrids view{};
    for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
        GridCore& g = *grids[std::size_t(kind)];
        // The "1" is a marker: if it is gone after a refusal, the load changed the grid before it
        // failed. When the earlier check already refused the text, no load is tried and the marked
        // grid goes on to the conversion.
        g.setValue(1, 1, "1");
        const GridResult r =
            problem.empty() ? g.loadGridFileText(text, IrrigationGridFile(kind)) : GridResult{false, problem};
        if (!r.ok && g.value(1, 1) != "1")
            return "a refused file changed the grid";
        // A file sets formats only for the columns it declares.
        if (r.ok && text.find("col\t") == std::string::npos && text.find("formatrun") == std::string::npos &&
            text.find("lockrun") == std::string::npos) {
            GridCore design;
            ApplyGridDesign(design, IrrigationGridDesign(kind, "", "01011900", ""));
            // Row 1 stands for the whole column. The smaller column count and the test for rows
            // keep the comparison inside both grids.
            for (int c = 1; c <= std::min(g.maxCols(), design.maxCols()) && g.maxRows() > 0; ++c)
                if (!(g.format(c, 1) == design.format(c, 1)) || g.isLocked(c, 1) != design.isLocked(c, 1))
                    return "a file without column lines changed the page's columns";
        }
        // The view borrows the grid, so grids has to outlive both conversions below.
        view[std::size_t(kind)] = &g;
    }
    auto m = std::make_unique<CMasterm>();
    IrrigationUse use{};
    use.fill(true);
    for (int option : {0, 1}) {
        // Zeroed for each option, so that nothing left by the pass before can hide or cause a
        // failure.
        std::memset(m.get(), 0, sizeof *m);
        m->irrTriggerOption = option;
        const IrrigationConversion c = ConvertIrrigationGrids(view, use, *m);
        if (c.leftOut < 0)
            return "a negative count of rules left out";
        const std::string problem = CheckRecord(*m);
        if (!problem.empty())
            return problem;
        Grids rebuilt = LaidOut();
        IrrigationGrids out{};
        for (int kind = 1; kind <= kIrrigationKinds; ++kind)
            out[std::size_t(kind)] = rebuilt[std::size_t(kind)].get();
        RebuildIrrigationGrids(*m, out);
    }

    GridCore limits;
    ApplyGridDesign(limits, MonthlyLimitsDesign());
    // The result is ignored on purpose of coverage: the calls below have to cope with the grid
    // whether or not the text was accepted.
    limits.loadGridFileText(text, kMonthlyLimitsFile);
    std::memset(m.get(), 0, sizeof *m);
    FirstNonConsecutiveYear(limits);
    MonthlyLimitsNeedFile(limits);
    StoreMonthlyLimits(limits, *m);
    if (m->irrMaxCount < 0 || m->irrMaxCount > kMaxMonthlyLimitYears)
        return "more monthly limit years than the record holds";
    // These two write into the grid after the record was filled from it, which exercises the way
    // back as well.
    FillFirstYear(limits, "01011995");
    FillMonthlyLimits(limits, *m);
    return {};
}

} // namespace management
