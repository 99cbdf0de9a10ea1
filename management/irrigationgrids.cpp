/*
 * Builds the column layout of each irrigation rule grid and reads the matching files into grids. A
 * layout starts from three columns shared by the kinds, and a switch on the kind code appends the
 * rest in the order that the column constants in the header rely on. Loading goes in a fixed
 * sequence: read the bytes, check the crop and method cells as text, and only then hand the text
 * to the grid, so a refused cell never reaches it.
 */
#include "management/irrigationgrids.h"

#include "management/practicegrid.h"
#include "platform/gridcore/gridcore.h"
#include "platform/gridcore/gridhelpers.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <climits>

// Cells and files hold the 0-based position in this list, so reordering it or inserting an entry
// in the middle would change the method of rules already saved. Drip is position 3 here and method
// 4 in the record.
const char* const kIrrigationMethodList = "Sprinkler\tFurrow\tFlood\tDrip\tSubirrigation\t";

namespace {

constexpr CellAlign kCenter = CellAlign::Center;

using Columns = std::vector<GridColumnDesign>;

Columns CommonColumns(const std::string& selectedCrops)
{
    return {{"Reference Crop", CropColumnFormat(selectedCrops), 16},
            {"Type", CellFormat::Combo(kIrrigationMethodList), 12},
            {"Application Rate (cm/hr)", CellFormat::Float(2, 0, 99), 10, kCenter}};
}

GridColumnDesign DateColumn(const char* header, const std::string& lo, const std::string& hi)
{
    return {header, CellFormat::Date(lo, hi), 13, kCenter};
}

GridColumnDesign Whole(const char* header, int hi, double width = 10)
{
    return {header, CellFormat::Integer(0, hi), width, kCenter};
}

GridColumnDesign Number(const char* header, double lo, double hi)
{
    return {header, CellFormat::Float(2, lo, hi), 10, kCenter};
}

// Columns 4 to 7 of the rule-set kinds.
void AddRuleSetHead(Columns& c, int maxDays, const std::string& lo, const std::string& hi)
{
    // These four must stay in the order of kIrrStart, kIrrEnd, kIrrDays and kIrrSeasonMax, so that
    // the first set falls on column 8.
    c.push_back(DateColumn("Earliest Date", lo, hi));
    c.push_back(DateColumn("Latest Date", lo, hi));
    c.push_back(Whole("Minimum Days Between Applications (days)", maxDays));
    c.push_back(Number("Maximum Total Seasonal Application (cm)", 0, 999));
}

} // namespace

const char* IrrigationGridFile(int kind)
{
    switch (kind) {
    case kIrrFixedInterval: return "ITInterval.ss2";
    case kIrrSpecificDates: return "ITSpecific.ss2";
    case kIrrRootZone: return "ITDepletion.ss2";
    case kIrrEtDeficit: return "ITDeficit.ss2";
    case kIrrCanopyT: return "ITCanopy.ss2";
    case kIrrThreeOptions: return "IT3Opt.ss2";
    default: return "";
    }
}

int IrrigationSetWidth(int kind)
{
    // This is the step from one set to the next: the third set starts at column 8 + 2 * 3 = 14, or
    // at 8 + 2 * 6 = 20 for three options.
    return kind == kIrrThreeOptions ? 6 : 3;
}

GridDesign IrrigationGridDesign(int kind, const std::string& selectedCrops, const std::string& dateMin,
                                const std::string& dateMax)
{
    Columns c = CommonColumns(selectedCrops);
    switch (kind) {
    case kIrrSpecificDates:
        c.push_back(Number("Maximum Total Seasonal Application (cm)", 0, 999));
        // Pair e (from 0) takes columns 5 + 2e and 6 + 2e, so the tenth pair ends at column 24.
        for (int e = 0; e < kMaxIrrigationEvents; ++e) {
            c.push_back(DateColumn(e == 0 ? "Date   (dd/MON/yyyy)" : "Date", dateMin, dateMax));
            c.push_back(Number("Amount (cm)", 0, 99));
        }
        break;
    case kIrrFixedInterval:
        c.push_back(DateColumn("Starting Date", dateMin, dateMax));
        c.push_back(DateColumn("Ending Date", dateMin, dateMax));
        c.push_back(Whole("Interval (days)", 30));
        c.push_back(Number("Maximum Total Seasonal Application  (cm)", 0, 999));
        for (int a = 0; a < 20; ++a)
            c.push_back(Number("Amount (cm)", 0, 99));
        break;
    case kIrrRootZone:
        AddRuleSetHead(c, 100, dateMin, dateMax);
        // Ten sets of three columns fill columns 8 to 37.
        for (int s = 0; s < 10; ++s) {
            c.push_back(Whole("Days After Planting (days)", 10000));
            c.push_back(Number("Depletion Trigger % (PAW/TPAW) or Potential (cm)", -10000, 10000));
            c.push_back(Number(s == 0 ? "Recharge in % of (TPAW-PAW) or cm" : "Recharge % of (TPAW-PAW) or cm", 0, 100));
        }
        break;
    case kIrrEtDeficit:
    case kIrrCanopyT:
        AddRuleSetHead(c, 150, dateMin, dateMax);
        for (int s = 0; s < 10; ++s) {
            c.push_back(Whole("Days After Planting (days)", 10000));
            c.push_back(Whole(kind == kIrrEtDeficit ? "Irrigation Trigger  % (AET/PET*100)"
                                                    : "Irrigation Trigger % (dT-dTmin)/   (dTmax-dTmin)",
                              100));
            c.push_back(Whole("Irrigation Recharge     (% of PET)", 100));
        }
        break;
    case kIrrThreeOptions:
        AddRuleSetHead(c, 150, dateMin, dateMax);
        // Five sets of six columns also end at column 37.
        for (int s = 0; s < 5; ++s) {
            c.push_back(Whole("Days After Planting (days)", 10000));
            c.push_back(Whole("Irrigation Trigger % (dT-dTmin)/   (dTmax-dTmin)", 100));
            c.push_back(Whole("Irrigation Trigger % (PAW/TPAW)", 100));
            c.push_back(Whole("Irrigation Trigger % (AET/PET)", 100));
            // Not read by the engine's three-options rule: shown, never edited.
            GridColumnDesign locked = Whole("Irrigation Recharge % (TPAW-PAW)", 100);
            // The column keeps its place at offset 4 (column 12 in the first set): dropping it
            // would move the PET recharge from offset 5 and shift the sets that follow.
            locked.locked = true;
            locked.color = kLockedShade;
            c.push_back(locked);
            c.push_back(Whole("Irrigation Recharge     (% of PET)", 100));
        }
        break;
    // An unknown code gets the three shared columns and nothing more.
    default:
        break;
    }
    return GridDesign{kMaxIrrigationGridRows, std::move(c)};
}

std::string IrrigationFilePath(const std::string& scenarioDir, const std::string& name)
{
    return nivor::ResolvePathNoCase(nivor::JoinPath(scenarioDir, name));
}

std::string IrrigationGridFileProblem(const std::string& text, const std::string& name)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> f = gridcore::SplitTabs(lines[i]);
        // Lines other than rows with at least one cell are passed over, but they still count in
        // the line number reported below.
        if (f.size() < 3 || f[0] != "row")
            continue;
        const std::pair<int, const char*> cells[] = {{kIrrCrop, "crop"}, {kIrrMethod, "method"}};
        for (const auto& [col, what] : cells) {
            // Fields 0 and 1 are the word "row" and the row number, so column c is field c + 1:
            // the crop is field 2, the method field 3.
            const std::size_t k = std::size_t(col) + 1;
            // A row cut short or an empty cell passes; only text that is present is judged.
            if (k >= f.size() || f[k].empty())
                continue;
            int v = 0;
            // INT_MAX parses, but the record's cell plus one would overflow an int, so 2147483646
            // is the largest position accepted.
            if (ParseInt(f[k], v) != NumberStatus::Ok || v == INT_MAX)
                return name + ":" + std::to_string(i + 1) + ": the " + what + " of row " + f[1] + " (\"" +
                       f[k].substr(0, 20) + "\") is no list position";
        }
    }
    return {};
}

bool LoadIrrigationGridFile(GridCore& g, const std::string& path, std::string& error)
{
    std::string bytes;
    if (const nivor::FileResult r = nivor::ReadFileBytes(path, bytes); !r.ok) {
        error = r.error;
        return false;
    }
    error = IrrigationGridFileProblem(bytes, path);
    if (!error.empty())
        return false;
    const GridResult r = g.loadGridFileText(bytes, path);
    error = r.error;
    return r.ok;
}
