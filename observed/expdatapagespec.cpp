/*
 * Builds the tables that describe the measurement pages: ids, captions, notes, columns, file
 * header lines and the sections each page owns. BuildSpecs first lists the pages, then three
 * Describe functions look them up by class name and fill in the rest by kind: one row per date,
 * one per date and depth, or several sections merged into one grid. Small column builders set
 * type, limits, file width and the handling of empty cells. The finished list is built once and
 * handed out read-only, so pages may keep references into it.
 */
#include "observed/expdatapagespec.h"

#include "observed/expdataframe.h"

#include <cstdlib>

namespace observed {

namespace {

// The index serves twice, as the section's flag index and as its place in kLayerTokens, where the
// title comes from. It must lie inside that table, and a change to the table's order changes which
// title a section gets.
ExpDataSectionSpec Layer(int index, std::vector<std::string> header = {})
{
    return {kLayerPart, index, kLayerTokens[std::size_t(index)].sectionTitle, std::move(header)};
}

// The daily counterpart of Layer, with titles from kDailyTokens. The calls in BuildSpecs leave the
// header empty; DailyPage sets the header lines afterwards.
ExpDataSectionSpec Daily(int index, std::vector<std::string> header = {})
{
    return {kDailyPart, index, kDailyTokens[std::size_t(index)].sectionTitle, std::move(header)};
}

// Sets what names and places a page; rows, columns, notes and choices keep their defaults until a
// Describe function fills them in. In the list below, kind is 1 for the pages with layer sections
// and 0 for the daily ones.
ExpDataPageSpec Page(const char* cls, int idd, const char* tab, int grid, int kind, const char* title,
                     std::vector<ExpDataSectionSpec> sections)
{
    ExpDataPageSpec p;
    p.className = cls;
    p.dialogId = idd;
    p.tabCaption = tab;
    p.gridId = grid;
    p.kind = kind;
    p.title = title;
    p.sections = std::move(sections);
    return p;
}

// Header lines, framed to 86 characters unless told.
std::string H(const char* text, int width = 86)
{
    return FramedLine(text, width);
}
// A framed line with nothing but its leading "=", which parts the blocks of a header.
std::string Blank(int width = 86)
{
    return FramedLine("=", width);
}

constexpr double kBig = 99999999;      // whole-number and 2-place decimal limits
// Written out, 99999999.99 takes 11 characters, the width of the yield and biomass fields it
// limits.
constexpr double kBig2 = 99999999.99;

// A column whose cell and field are both of `type` ('i' or 'd').
ExpDataColumnSpec Column(const char* header, char type, int places, double min, double max, int width,
                         ExpDataEmpty empty)
{
    ExpDataColumnSpec c;
    c.header = header;
    c.type = type;
    c.decimals = places;
    c.min = min;
    c.max = max;
    c.fileWidth = width;
    c.empty = empty;
    // A field is read as the type of its cell unless a builder changes this afterwards, which Crop
    // alone does.
    c.readAs = type;
    return c;
}

// A whole-number column. An empty cell is treated as ExpDataEmpty::Marker unless the caller
// chooses otherwise.
ExpDataColumnSpec Whole(const char* header, double min, double max, int width,
                        ExpDataEmpty empty = ExpDataEmpty::Marker)
{
    return Column(header, 'i', 0, min, max, width, empty);
}

// Part `part` (1 day, 2 month, 3 year) of a date in three columns.
ExpDataColumnSpec DatePart(ExpDataColumnSpec c, int part)
{
    // The edit check steps back part - 1 columns to find the day, so the three parts of a date
    // must stand side by side in the order day, month, year.
    c.datePart = part;
    return c;
}

// The cell itself takes any whole number of up to eight digits. The real limits of a date are
// applied by DateProblem while the user types, with the other two parts at hand.
ExpDataColumnSpec Date(const char* header, int width, int part)
{
    return DatePart(Whole(header, -kBig, kBig, width), part);
}

ExpDataColumnSpec Decimal(const char* header, int places, double min, double max, int width,
                          ExpDataEmpty empty = ExpDataEmpty::Marker)
{
    return Column(header, 'd', places, min, max, width, empty);
}

// A whole-number cell whose field the pages read as a decimal.
// A decimal cell whose values the page's notes hold to a range.
ExpDataColumnSpec Ruled(ExpDataColumnSpec c, const char* rule, double min, double max)
{
    // Only the edit check applies the rule; the cell's own limits stay as they were. That leaves
    // -99 possible in a column whose rule runs from 0 to 1.
    c.rule = rule;
    c.ruleMin = min;
    c.ruleMax = max;
    return c;
}

// The cell holds whole numbers while the field in the file is read as a decimal. The lower limit
// is 0, so a missing crop is an empty cell rather than a typed -99.
ExpDataColumnSpec Crop(int width)
{
    ExpDataColumnSpec c = Whole("Crop #", 0, kBig, width, ExpDataEmpty::MarkerAndGap);
    c.readAs = 'd';
    return c;
}

// This is the one builder that sets readDefault and readWithReset, so a change in how the reader
// treats them touches just the above-ground biomass and nitrogen pages. The lower limit is left to
// the caller, as it is 1 on the first and 0 on the second.
ExpDataColumnSpec LeafStem(double min, ExpDataEmpty empty)
{
    ExpDataColumnSpec c = Decimal("Leaf/Stem", 2, min, 100, 3, empty);
    c.readDefault = 1.0;
    c.readWithReset = true;
    return c;
}

// Marks the column that the reset buttons fill with 0 or 1 in every row, which is why its limits
// are 0 and 1. The width follows the page's file layout: 6 on the layered pages, 3 on the daily
// ones.
ExpDataColumnSpec Use(int width)
{
    ExpDataColumnSpec c = Whole("Use", 0, 1, width);
    c.use = true;
    return c;
}

// The order is fixed: the order checks read day, month and year from columns 1, 2 and 3.
std::vector<ExpDataColumnSpec> DateColumns()
{
    return {Date("Day", 3, 1), Date("Month", 3, 2), Date("Year", 6, 3)};
}

// Both lists come in by value, so the head can grow in place and be returned without touching the
// caller's lists.
std::vector<ExpDataColumnSpec> With(std::vector<ExpDataColumnSpec> head, std::vector<ExpDataColumnSpec> tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const char* const kEnterMissing = "Enter -99 for missing data. Do Not put -99 in any of the date fields";
const char* const kLeaveEmpty = "Leave this sheet empty if you do not have any data.";
const char* const kLeaveEmptyNoStop = "Leave this sheet empty if you do not have any data";
const char* const kUpTo1200 = "Up to 1200 dates, each with up to 20 data points";

// Fills in a page with one row per date. It writes its header lines to the first section, so the
// page must already have its section from BuildSpecs. It replaces all columns and notes, and a
// column added earlier would be lost.
void DailyPage(ExpDataPageSpec& p, int maxRows, std::vector<std::string> header, std::vector<ExpDataColumnSpec> columns,
           std::vector<std::string> notes)
{
    p.rows = ExpDataRowKind::Daily;
    p.maxRows = maxRows;
    p.sections[0].headerLines = std::move(header);
    p.columns = std::move(columns);
    p.notes = std::move(notes);
}

// Adds the reset choice to a daily page. A nonzero first id is what makes the page build the
// buttons, attach their handlers and move the grid two rows down. The columns need a Use column
// for the click to have an effect.
void Resettable(ExpDataPageSpec& p, int countGap, int noId, int yesId, const char* group)
{
    p.choice = ExpDataChoice::Reset;
    p.countGap = countGap;
    p.resetIds[0] = noId;
    p.resetIds[1] = yesId;
    p.resetGroup = group;
}

// The value column of a layered page: one decimal cell, 11 wide, whose
// empty cell is the bare marker.
void Layered(ExpDataPageSpec& p, std::vector<std::string> header, ExpDataColumnSpec depth, ExpDataColumnSpec value,
             std::vector<std::string> notes)
{
    p.rows = ExpDataRowKind::Layered;
    // Room for the 1200 dates with up to 20 points each that the notes speak of: 1200 * 20 =
    // 24000.
    p.maxRows = 24000;
    p.sections[0].headerLines = std::move(header);
    // Width and empty-cell handling are set here over whatever the value column came with; the
    // depth column is taken as given.
    value.fileWidth = 11;
    value.empty = ExpDataEmpty::MarkerOnly;
    // Depth lands in column 4, where the layer order check looks for it, and the value in column
    // 5. Pages with a reset choice append their Use column after these.
    p.columns = With(DateColumns(), {std::move(depth), std::move(value)});
    p.notes = std::move(notes);
}

// The default limit 9999.9 fills the 6 characters of the field exactly. The lower limit mirrors
// the upper one, which leaves -99 inside the range.
ExpDataColumnSpec Depth(const char* header = "Depth  (cm)", int places = 1, double limit = 9999.9)
{
    return Decimal(header, places, -limit, limit, 6);
}

// The lower limit mirrors the upper one. The smallest limit passed below is 9999.99, so the
// missing marker -99 fits in every column built here.
ExpDataColumnSpec Value(const char* header, int places, double limit)
{
    return Decimal(header, places, -limit, limit, 11);
}

// The five header lines shared by the N2O, NxO and CH4 pages, which differ only in the first and
// the last line.
std::vector<std::string> CountHeader(const char* title, const char* columnLine)
{
    return {H(title),
            H("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of DATA ),"),
            H("=   line 2...n HORIZON LAYER DATA"),
            Blank(),
            H(columnLine)};
}

// Shared by the organic carbon and organic nitrogen pages. The title is framed to 87 characters
// while the other lines keep 86, so the widths must not be evened out if the written header is to
// stay the same.
std::vector<std::string> OrganicHeader(const char* title, const char* columnLine)
{
    return {H(title, 87),
            H("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of DATA IN THE SOIL PROFILE),"),
            H("=   HORIZON LAYERS"),
            Blank(),
            Blank(),
            H(columnLine)};
}

// For "NO3-N" the column line ends in "RESETNO3(0=NO,1=YES)", since substr keeps the first three
// characters. The joined strings are temporaries that live until the call to H has returned its
// own string, so handing over c_str() works here.
std::vector<std::string> NitrogenHeader(const char* which)
{
    const std::string n(which);
    return {H(("=   SOIL " + n).c_str()),
            H("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of DATA IN THE SOIL PROFILE),"),
            H(("=   AND " + n + " input type (0 = ug/g soil and 1= ug/ml of water)").c_str()),
            H("=   HORIZON LAYERS"),
            Blank(),
            H(("=  DD   MM      YYYY   DEPTH(cm) " + n + " (UG/G or mg/ml)  RESET" + n.substr(0, 3) +
               "(0=NO,1=YES)")
                  .c_str())};
}

// Nitrate and ammonium: a unit choice and a reset choice in the count line.
void NitrogenChoices(ExpDataPageSpec& p, int noId, int yesId, const char* which)
{
    // Must run after Layered, which replaces the whole column list; the Use column then becomes
    // column 6.
    p.columns.push_back(Use(6));
    p.cellGap = 4;
    p.choice = ExpDataChoice::UnitsAndReset;
    p.countGap = 5;
    // Both nitrogen pages use the same unit button ids, each in its own dialog, while their reset
    // ids differ and are passed in.
    p.unitIds[0] = 1797;
    p.unitIds[1] = 1798;
    p.unitTexts[0] = "ug/g";
    p.unitTexts[1] = "ug/mL";
    p.unitLabel = "Units:";
    p.resetIds[0] = noId;
    p.resetIds[1] = yesId;
    p.resetGroup = std::string("Set Simulated ") + which + " to Measured Values?";
}

// Returns a reference into the list, so the list must not grow while a Describe function holds
// one. BuildSpecs therefore completes the list before it calls them.
ExpDataPageSpec& PageOf(std::vector<ExpDataPageSpec>& pages, const char* cls)
{
    for (ExpDataPageSpec& p : pages)
        if (std::string(cls) == p.className)
            return p;
    std::abort(); // every class described has its row in the list
}

// Fills in the pages with one row per date, each through DailyPage. Those with a reset choice go
// through Resettable as well and have their Use column last. Widths and limits belong to the
// single page, so columns with the same heading may differ between pages.
void DescribeDailyPages(std::vector<ExpDataPageSpec>& pages)
{
    const auto page = [&](const char* cls) -> ExpDataPageSpec& { return PageOf(pages, cls); };
    const ExpDataEmpty gap = ExpDataEmpty::MarkerAndGap;

    // Harvest efficiency is the one column in these tables with a rule. Its limits stand in the
    // rule, in its text and in the note, and a change must reach all three.
    DailyPage(page("CExpData_Yield"), 100,
          {H("=   CROP YIELD     (LIMIT 100 data points)"), H("=   number of data points"),
           H("=   HARVEST DATE (DD-MM-YYYY), YIELD, HARVEST EFFICIENCY, CROP#")},
          With(DateColumns(), {Decimal("Crop Yield (Kg/ha)", 2, -kBig2, kBig2, 11),
                               Ruled(Decimal("Harvest Efficiency (0...1)", 2, -kBig2, kBig2, 6, gap),
                                     "Harvest Efficiency should be between 0 and 1.", 0, 1),
                               Crop(3)}),
          {"Day, Month, and Year are integers.",
           "Yield, and Harvest Efficience are decimals. Harvest Efficiency should be between 0 and 1.", kEnterMissing,
           kLeaveEmpty});

    // The row runs to eight columns, with Use in the eighth. Stump height is a decimal column with
    // no places, so its field is read as a decimal although the cell shows whole numbers.
    ExpDataPageSpec& biomass = page("CExpData_Biomass");
    DailyPage(biomass, 100,
          {H("=   AGND BIOMA     (LIMIT 100 DATA POINTS)"), H("=   number of data points, reset (0=no, 1=yes)"),
           H("=   DATE (DD-MM-YYYY), BIOMASS CROP#  STUMBHT, RESETAGB(0=NO,1=YES)")},
          With(DateColumns(), {Decimal("Above Ground Biomass (Kg/ha)", 2, -kBig2, kBig2, 11), Crop(3),
                               Decimal("Stump Height (cm)", 0, 0, 100, 3), LeafStem(1, ExpDataEmpty::Marker),
                               Use(3)}),
          {"Day, Month, Year, Crop #, and Stump Height as Integers; Total Aboveground",
           "Biomass as a decimal For forage cutting, enter the previous Date immediately before",
           "cutting, NOT the date of cutting Enter -99 for missing data."});
    Resettable(biomass, 5, 2427, 2428, "Set Simulated AG Biomass to Measured Values?");

    // Seven columns: there is no stump height here, and the leaf/stem ratio may start at 0.
    ExpDataPageSpec& plantN = page("CExpData_PlantNUp");
    DailyPage(plantN, 100,
          {H("=   AGND BIO_N         (LIMIT 100 DATA POINTS)"), H("=   number of data points, reset (0=no, 1=yes)"),
           H("=   DATE (DD-MM-YYYY), NUptake CROP#")},
          With(DateColumns(),
               {Decimal("Above Ground N (kg/ha)", 2, -kBig2, kBig2, 11), Crop(3), LeafStem(0, gap), Use(3)}),
          {"Day, Month, Year and Crop # as integers; Nitrogen Update as a decimal.",
           "For forage cutting, enter the previous Date immediately before cutting, not the date of",
           "cutting Enter -99 for missing data."});
    Resettable(plantN, 5, 2431, 2432, "Set Simulated AG Biomass_N to Measured Values?");

    // A limit named in a header line is only text for the file; the row maximum given here is what
    // sizes the grid. It follows the note with its 1200 dates of 20 points.
    DailyPage(page("CExpData_GrainNUp"), 24000,
          {H("=   GRAIN N UPTAKE  (LIMIT 100 DATA POINTS)"), Blank(), H("=   DATE (DD-MM-YYYY), NUptake CROP#")},
          With(DateColumns(), {Decimal("Grain N (kg/ha)", 2, -kBig2, kBig2, 11), Crop(3)}),
          {"Day, Month, Year, and Crop # are integers.", "Grain Uptake is a decimal.",
           "Missing data values should be entered as -99. ", "If you do not have any data, leave this sheet blank.",
           kUpTo1200});

    // Shared by the tile flow and runoff pages for their concentrations. The limit 999999.9999
    // takes 6 + 1 + 4 = 11 characters, the full width of the field.
    const auto conc = [&](const char* header) { return Decimal(header, 4, -999999.9999, 999999.9999, 11, gap); };
    // After the title the header has one line for each of the five value columns, in the order of
    // the columns. A value column added here would need its header line at the same place.
    DailyPage(page("CExpData_TileFlow"), 1200,
          {H("=   TILE FLOW"), H("=      ACCUMULATED TILE FLOW (cm)"), H("=      NITRATE-N CONC. IN TILE (mg/L)"),
           H("=      PEST#1 CONC. IN TILE (mg/L)"), H("=      PEST#2 CONC. IN TILE (mg/L)"),
           H("=      PEST#3 CONC. IN TILE (mg/L)")},
          {Date("Day", 3, 1), Date("Month", 3, 2), Date("Year", 3, 3), Decimal("Tile Flow (cm)", 2, -kBig2, kBig2, 11),
           conc("Tile Nitrate (mg/L)"), conc("Tile Pesticide #1 (mg/L)"), conc("Tile Pesticide #2 (mg/L)"),
           conc("Tile Pesticide #3 (mg/L)")},
          {"Day, Month, and Year are integers.", " Tile Flow and concentratons are decimals.", kEnterMissing,
           kLeaveEmpty});

    DailyPage(page("CExpData_WatTable"), 1200,
          {H("=   WATER TABLE (cm)     (LIMIT 1200 DATA POINTS)"), H("=   number of data points"),
           H("=   DATE (DD-MM-YYYY), WATER TABLE")},
          With(DateColumns(), {Decimal("Water Table (cm)", 2, -kBig2, kBig2, 11)}),
          {"Day, Month, and Year are intengers.", "Water Table is a decimal.", kEnterMissing, kLeaveEmpty});

    // Built like the tile flow page, a title and then one header line per value column, but with
    // the common date columns and a maximum of 100 rows.
    DailyPage(page("CExpData_Runoff"), 100,
          {H("= RUNOFF"), H("=    DAILY RUNOFF  (cm)"), H("=    NITRATE-N CONC. IN RUNOFF  (mg/L)"),
           H("=    PEST#1 CONC. IN RUNOFF (mg/L)"), H("=    PEST#2 CONC. IN RUNOFF (mg/L)"),
           H("=    PEST#3 CONC. IN RUNOFF (mg/L)")},
          With(DateColumns(), {Decimal("Runoff (cm)", 2, -kBig2, kBig2, 11), conc("Nitrate in Runoff (mg/L)"),
                               conc("Pesticide #1 In Runoff (mg/L)"), conc("Pesticide #2 In Runoff (mg/L)"),
                               conc("Pesticide #3 In Runoff (mg/L)")}),
          {"Day, Month, and Year are integers. ", "Runoff values are decimals.", kEnterMissing, kLeaveEmpty});

    ExpDataPageSpec& height = page("CExpData_PltHeight");
    DailyPage(height, 500,
          {H("=   PLANT HGHT      (LIMIT 500 DATA POINTS)"), H("=   number of data points, reset (0=no, 1=yes)"),
           H("=   Sampling DATE (DD-MM-YYYY), Height, ResetHT(0=NO, 1=YES)")},
          With(DateColumns(), {Decimal("Plant Height (cm)", 2, -9999.99, 9999.99, 11), Use(3)}),
          {"Day, Month, and Year as integers.", " Plant Height as a decimal.", kEnterMissing, kLeaveEmpty});
    Resettable(height, 4, 2419, 2420, "Set Simulated Height to Measured values?");

    // The date parts start again at column 4, so the edit check judges the end date apart from the
    // start date. End month and year are put together from DatePart and Whole because Date offers
    // no choice of how an empty cell is handled.
    DailyPage(page("CExpData_ET"), 1000,
          {H("=   ET ESTIMATION   (LIMIT 200 DATA POINTS)"), H("=   number of data points"),
           H("=   Start DATE (DD-MM-YYYY), End Date, ET (cm)")},
          {Date("Start Day", 3, 1), Date("Start Month", 3, 2), Date("Start Year", 6, 3), Date("End Day", 3, 1),
           DatePart(Whole("End Month", -kBig, kBig, 3, gap), 2), DatePart(Whole("End Year", -kBig, kBig, 6, gap), 3),
           Decimal("ET (cm)", 2, -9999999.99, 9999999.99, 11, gap)},
          {"Start/End Month, Day, and Year as integers.", "ET as decimal.", kEnterMissing, kLeaveEmptyNoStop});

    ExpDataPageSpec& lai = page("CExpData_LAI");
    DailyPage(lai, 500,
          {H("=   LEAF AREAI             (LIMIT 500 DATA POINTS)"), H("=   number of data points, reset (0=no, 1=yes)"),
           H("= Sampling DATE (DD-MM-YYYY), LAI, RESETLAI(0=NO, 1=YES)")},
          With(DateColumns(), {Decimal("Leaf Area Index", 2, -9999.99, 9999.99, 11), Use(3)}),
          {"Day, Month, and Year as Integers.", "Leaf Area Index as a decimal.", kEnterMissing, kLeaveEmptyNoStop});
    Resettable(lai, 4, 2417, 2418, "Set Simulated LAI to Measured values?");

    // The three stages are counted in days after planting, up to 365. The lower limit of -99 makes
    // room for the missing marker.
    DailyPage(page("CExpData_Phenology"), 1200,
          {H("=   PLANT PHENOLOGY     (LIMIT 100 data points)"), Blank(),
           H("=       DATE (DD-MM-YYYY), EMERGENCE, ANTHESIS, MATURITY")},
          {Date("Day of Planting", 3, 1), Date("Month of Planting", 3, 2), Date("Year of Planting", 3, 3),
           Whole("Emergence (Days After Planting)", -99, 365, 11), Whole("Anthesis (Days After Planting)", -99, 365, 11, gap),
           Whole("Maturity (Days After Planting)", -99, 365, 11, gap)},
          {"All values are integers", kEnterMissing, kLeaveEmpty});

    // Without stump height and leaf/stem ratio the row ends at column 6, which holds Use.
    ExpDataPageSpec& bgb = page("CExpData_BelowGndBiom");
    DailyPage(bgb, 100,
          {H("=   BGND BIOMA        (LIMIT 100 DATA POINTS)"), H("=   number of data points, reset (0=no, 1=yes)"),
           H("=   DATE (DD-MM-YYYY), BIOMASS CROP#  RESETBGB(0=NO, 1=YES)")},
          With(DateColumns(), {Decimal("Below Ground Biomass (Kg/ha)", 2, -kBig2, kBig2, 11), Crop(3), Use(3)}),
          {"Day, Month, Year and Crop # as Integers", "Total Aboveground Biomass as a decimal", kEnterMissing,
           kLeaveEmptyNoStop});
    Resettable(bgb, 5, 2429, 2430, "Set Simulated BG Biomass to Measured Values?");

    ExpDataPageSpec& bgn = page("CExpData_BGNDNUp");
    DailyPage(bgn, 100,
          {H("=   BGND BIO_N         (LIMIT 100 DATA POINTS)"), H("=   number of data points, reset (0=no, 1=yes)"),
           H("=   DATE (DD-MM-YYYY), NUptake CROP#")},
          With(DateColumns(), {Decimal("Above Ground N (kg/ha)", 2, -kBig2, kBig2, 11), Crop(3), Use(3)}),
          {"Day, Month, Year and Crop # as integers; Nitrogen Update as a decimal.",
           "For forage cutting, enter the previous Date immediately before cutting, not the date of",
           "cutting Enter -99 for missing data. Do Not put -99 in any of the date fields", "Leave it empty"});
    Resettable(bgn, 5, 2498, 2499, "Set Simulated BGND_N to Measured Values?");
}

// Fills in the pages with one row per date and depth. Layered gives each the common shape, and
// whatever departs from it is set afterwards, so a Layered call must stay the first step for its
// page.
void DescribeLayeredPages(std::vector<ExpDataPageSpec>& pages)
{
    const auto page = [&](const char* cls) -> ExpDataPageSpec& { return PageOf(pages, cls); };
    const std::vector<std::string> missing = {kEnterMissing, kLeaveEmpty};
    // Puts the two standard notes after the page's own lines and the tail after those. Soil
    // temperature thus shows its two lines, then the notes on missing data and on an empty sheet,
    // then the one on 1200 dates.
    const auto notes = [&](std::vector<std::string> head, std::vector<std::string> tail = {}) {
        head.insert(head.end(), missing.begin(), missing.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };

    ExpDataPageSpec& swc = page("CExpData_SoilWatCon");
    // The value runs from -99 to 1: a water content is a fraction of at most 1, and the low end
    // admits the missing marker.
    Layered(swc,
            {H("=   SOIL WATER", 87), H("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of Data),", 87),
             H("=   AND SWC input type (0=volumetric and 1= gravimetric) AND RESETWC (Yes=1/NO=0)", 87),
             H("=   line 2...n HORIZON LAYER DATA", 87), Blank(87),
             H("= DD  MM   YYYY  DEPTH(cm)  SWC (cm/cm or g/g)  RESETSWC (0 or 1)", 87)},
            Depth("Depth"), Decimal("Soil Water Content", 2, -99, 1, 11),
            notes({"Select whether the measurements are Volumetric or Gravimetric", "Day, Month, and Year are integers.",
                   "Depth and Water Content are decimals "}));
    // Comes after Layered, which has just set the columns, and becomes column 6.
    swc.columns.push_back(Use(6));
    // Agrees with the 87 characters to which this page's header lines are framed above.
    swc.headerWidth = 87;
    swc.cellGap = 1;
    // No other page sets this, so a change in how shown texts are written affects soil water
    // alone.
    swc.writesDisplayText = true;
    swc.choice = ExpDataChoice::InputTypeAndReset;
    swc.countGap = 5;
    // No unit label is set for this page, so PageTemplate puts the two buttons in the first two
    // columns.
    swc.unitIds[0] = 1653;
    swc.unitIds[1] = 1654;
    swc.unitTexts[0] = "Volumetric (cm/cm)";
    swc.unitTexts[1] = "Gravimetric (g/g)";
    swc.resetIds[0] = 1941;
    swc.resetIds[1] = 1942;
    swc.resetGroup = "Set Simulated Water Content to Measured values?";

    ExpDataPageSpec& no3 = page("CExpData_NO3");
    Layered(no3, NitrogenHeader("NO3-N"), Decimal("Depth  (cm)", 2, 0, 1000, 6), Decimal("NO3-N (ug/g)", 2, 0, 1000, 11),
            notes({"Day, Month and Year as Intergers.", "Depth and NO3N as decimals."}));
    // Replaces the date columns that Layered has put in, so these lines must follow that call.
    // Here the cells themselves hold the day to 1 to 31, the month to 1 to 12 and the year to 1 to
    // 3000.
    no3.columns[0] = Whole("Day", 1, 31, 3);
    no3.columns[1] = Whole("Month", 1, 12, 3);
    no3.columns[2] = Whole("Year", 1, 3000, 6);
    NitrogenChoices(no3, 2433, 2434, "NO3-N");

    // Ammonium keeps the common date, depth and value builders, so its depth may reach 9999.9
    // where the nitrate page stops at 1000.
    ExpDataPageSpec& nh4 = page("CExpData_NH4");
    Layered(nh4, NitrogenHeader("NH4-N"), Depth(), Value("NH4-N (ug/g)", 4, 9999.9999),
            notes({"Day, Month, and Year as Integers.", "Depth and NH4-N as decimals."}));
    NitrogenChoices(nh4, 2435, 2436, "NH4-N");

    Layered(page("CExpData_SoilTemp"),
            {H("=   SOIL TEMPERATURE (oC)"),
             H("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of DATA IN THE SOIL PROFILE),"),
             H("=   HORIZON LAYERS"), Blank(), H("=  DD   MM      YYYY   DEPTH(cm) TEMP (oC)")},
            Depth(), Value("Soil Temperature (Celsius)", 2, 9999.99),
            notes({"Day, Month, and Year are integers.", "Depth and Temperature are decimals."}, {kUpTo1200}));

    // Here and for organic nitrogen the notes are written out in full, as their wording on missing
    // data differs from the lines the notes helper adds.
    Layered(page("CExpData_SoilOM"),
            OrganicHeader("=   TOTAL SOIL ORGANIC CARBON", "=  DD MM YYYY   DEPTH(cm)   Total Soil C (g/g, fraction)"),
            Depth(), Value("Soil Organic Carbon     (g-C/g Soil)", 4, 999999.9999),
            {"Day, Mon, and Yr are integers. Depth is a decimal to nearest cm.",
             "Total Soil Organic C are decimals expressed as a fraction (1%=.01 g-C/g soil).",
             "Enter -99 for missing data. Do Not put -99 in date fields",
             "Leave this sheet empty if no data. Max of 1200 Dates."});

    Layered(page("CExpData_SoilON"),
            OrganicHeader("=   TOTAL SOIL ORGANIC NITROGEN", "=  DD MM YYYY   DEPTH(cm)   Total Soil N (g/g, fraction)"),
            Depth("Depth  (cm)", 1, 99999999.9), Value("Soil Organic Nitrogen    (g-N/g Soil)", 4, kBig2),
            {"Day, Mon, and Yr are integers. Depth is a decimal to nearest cm.",
             "Total Soil Organic N are decimals expressed as a fraction (1%=.01 g-N/g soil).",
             "Enter -99 for missing data. Do Not put -99 in date fields",
             "Leave this sheet empty if no data. Max of 1200 Dates."});

    Layered(page("CExpData_SoilPressure"),
            {H("=   SOIL PRESSURE HEAD (cm)"), H("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of Data),"),
             H("=   line 2...n HORIZON LAYER DATA"), Blank(),
             H("=  DD MM YYYY   DEPTH(cm)   SOIL PRESSURE HEAD (cm)")},
            Depth(), Value("Soil Pressure Head (cm)", 4, 999999.9999),
            notes({"Day, Month, and Year are integers. ", "Depth and Soil Pressure are decimals."}, {kUpTo1200}));

    // The three gas pages share header shape, depth column and value limits and differ only in
    // their texts, so a change to one layout will usually concern all three.
    Layered(page("CExpData_SoilN2O"), CountHeader("=   SOIL N2O", "=  DD MM YYYY   DEPTH(cm)   N2O (KG N/HA)"), Depth(),
            Value("N2O (kg N/ha)", 4, 9999.9999),
            notes({"Day, Month and Year as Intergers.", "Depth and N20N as decimals."}));
    Layered(page("CExpData_SoilNxO"), CountHeader("=   SOIL NxO", "=  DD MM YYYY   DEPTH(cm)   NxO (KG N/HA)"), Depth(),
            Value("NxO (kg N/ha)", 4, 9999.9999),
            notes({"Day, Month and Year as Intergers.", "Depth and NxO-N as decimals."}));
    Layered(page("CExpData_SoilCH4"), CountHeader("=   SOIL CH4", "=  DD MM YYYY   DEPTH(cm)   CH4 (KG N/HA)"), Depth(),
            Value("CH4 (kg/ha)", 4, 9999.9999), notes({"Day, Month and Year as Intergers.", "Depth and CH4 as decimals."}));
}

// One grid row per date and depth, one value column per section.
void MergedPage(ExpDataPageSpec& p, std::vector<ExpDataColumnSpec> values, std::vector<std::vector<std::string>> headers,
                std::vector<std::string> notes)
{
    p.rows = ExpDataRowKind::Merged;
    p.maxRows = 24000;
    // Date and depth take columns 1 to 4, and the value of section i, counted from 0, lands in
    // column 5 + i. The lists of values, headers and sections must therefore keep the same order.
    p.columns = With(DateColumns(), {Depth()});
    for (ExpDataColumnSpec& v : values) {
        // Sets the width alone; unlike Layered, this leaves the empty-cell handling as the value
        // column brought it.
        v.fileWidth = 11;
        p.columns.push_back(std::move(v));
    }
    // Stops at the shorter of the two lists, so a section without a header entry keeps the lines
    // it had.
    for (std::size_t i = 0; i < p.sections.size() && i < headers.size(); ++i)
        p.sections[i].headerLines = std::move(headers[i]);
    p.notes = std::move(notes);
}

void DescribeMergedPages(std::vector<ExpDataPageSpec>& pages)
{
    std::vector<std::vector<std::string>> pools;
    // The titles follow the order of the page's sections, Layer(1) to Layer(5), and of the value
    // columns passed below.
    for (const char* title : {"= SLOW RESIDUE POOL SECTION", "= FAST RESIDUE POOL SECTION", "= FAST HUMUS POOL SECTION",
                              "= INTERMEDIATE HUMUS POOL SECTION", "= SLOW HUMUS POOL SECTION"})
        pools.push_back({H(title), H("= line 1 = number of dates of data"), H("= line 2...n = soil horizon data"), Blank(),
                         H("= DD  MM  YYYY  DEPTH(cm)  Content (g-C/g)")});
    const auto pool = [](const char* header) { return Value(header, 4, 999999.9999); };
    MergedPage(PageOf(pages, "CExpData_SoilResidue"),
               {pool("Slow Residue Pool  (ug-C/g)"), pool("Fast Residue Pool (ug-C/g)"), pool("Fast Humus Pool (ug-C/g)"),
                pool("Intermediate Humus Pool (ug-C/g)"), pool("Slow Humus Pool (ug-C/g)")},
               std::move(pools),
               {"Day, Month, and Year are integers.", "Depth and content are decimals ", kEnterMissing,
                "Leave this sheet empty if you do not have any data. Maximum of 1200 Dates."});

    // One entry stands for one pesticide section: the heading of its grid column, the title line
    // in the file and the line above its data.
    struct Pest {
        const char* heading;
        const char* title;
        const char* columnLine;
    };
    // Each pesticide has three entries in a row: absorbed, in solution, total. The nine entries
    // match the sections Layer(8) to Layer(16) by position, so they cannot be reordered on their
    // own.
    const Pest kPest[] = {
        {"Pest #1 Absorbed (ug/g soil)", "=   SOIL P1S (PESTICIDE #1 ABSORBED)", "=  DD   MM      YYYY   DEPTH(cm) PEST#1(ug/g)"},
        {"Pest #1 in Solution. (ug/ml)", "=   SOIL P1W (PESTICIDE #1 IN THE SOIL SOLUTION)",
         "=  DD   MM      YYYY   DEPTH(cm) PEST#1(ug/ml)"},
        {"Pest #1 in Soil. (ug/g)", "=   SOIL P1T (TOTAL PESTICIDE #1 IN THE SOIL)",
         "=  DD   MM      YYYY   DEPTH(cm) SoilPEST#1(ug/g)"},
        {"Pest #2 Absorbed (ug/g soil)", "=   SOIL P2S (PESTICIDE #2 ABSORBED)", "=  DD   MM      YYYY   DEPTH(cm) PEST#2(ug/g)"},
        {"Pest #2 in Solution. (ug/ml)", "=   SOIL P2W (PESTICIDE #2 IN THE SOIL SOLUTION)",
         "=  DD   MM      YYYY   DEPTH(cm) PEST#2(ug/ml)"},
        {"Pest #2 in Soil. (ug/g)", "=   SOIL P2T (TOTAL PESTICIDE #2 IN THE SOIL)",
         "=  DD   MM      YYYY   DEPTH(cm) SoilPEST#2(ug/g)"},
        {"Pest #3 Absorbed (ug/g soil)", "=   SOIL P3S (PESTICIDE #3 ABSORBED)",
         "=  DD   MM      YYYY   DEPTH(cm) PEST#3(ug/g soil)"},
        {"Pest #3 in Solution. (ug/ml)", "=   SOIL P3W (PESTICIDE #3 IN THE SOIL SOLUTION)",
         "=  DD   MM      YYYY   DEPTH(cm) PEST#3(ug/ml)"},
        {"Pest #3 in Soil. (ug/g)", "=   SOIL P3T (TOTAL PESTICIDE #3 IN THE SOIL)",
         "=  DD   MM      YYYY   DEPTH(cm) SoilPEST#3(ug/g)"},
    };
    std::vector<ExpDataColumnSpec> values;
    std::vector<std::vector<std::string>> headers;
    // Value columns and headers grow together, one of each per entry, which keeps both lists in
    // step with the sections.
    for (const Pest& p : kPest) {
        values.push_back(Value(p.heading, 4, 9999.9999));
        std::vector<std::string> h{
            H(p.title), H("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of DATA IN THE SOIL PROFILE),"),
            H("=   HORIZON LAYERS"), Blank()};
        // The size counts the sections already done, so 3 means the fourth entry is in hand. Its
        // header gets six lines, the other eight get five.
        if (headers.size() == 3) // the second pesticide's absorbed section has one blank line more
            h.push_back(Blank());
        h.push_back(H(p.columnLine));
        headers.push_back(std::move(h));
    }
    MergedPage(PageOf(pages, "CExpData_SoilPest"), std::move(values), std::move(headers),
               {"Only enter data for pesticides you have. If you only have 1 pesticide, do not put any data into "
                "pesticide #2/#3.",
                "Day, Month, and Year is integers.", "Depth and Pesticide Concentration as decimals.", kEnterMissing,
                "Leave this sheet empty if you do not have any data or pesticides in your experiment."});
}

// Between them the pages own the layer indexes 0 to 23 and the daily indexes 0 to 12, each exactly
// once. A new page needs an index that no other page has.
std::vector<ExpDataPageSpec> BuildSpecs()
{
    // Grid ids may repeat across pages, as each grid belongs to its own dialog: 1644 serves both
    // organic matter pages and 1646 both plant nitrogen pages.
    std::vector<ExpDataPageSpec> pages = {
        Page("CExpData_SoilWatCon", 268, "Soil Water", 1639, 1, "Soil Water Content Data", {Layer(0)}),
        Page("CExpData_SoilResidue", 316, "  Organic Carbon Pools  ", 1824, 1, "Soil Residue Data",
             {Layer(1), Layer(2), Layer(3), Layer(4), Layer(5)}),
        Page("CExpData_NO3", 270, "  Soil NO3-N  ", 1640, 1, "NO3 Data", {Layer(6)}),
        Page("CExpData_NH4", 272, "  Soil NH4-N  ", 1641, 1, "NH4 Data", {Layer(7)}),
        Page("CExpData_SoilPest", 274, "  Pesticides  ", 1642, 1, "Pesticide Data",
             {Layer(8), Layer(9), Layer(10), Layer(11), Layer(12), Layer(13), Layer(14), Layer(15), Layer(16)}),
        Page("CExpData_SoilTemp", 276, "  Soil Temp  ", 1643, 1, "Soil Temp Data", {Layer(17)}),
        Page("CExpData_SoilOM", 278, "Soil Organic C ", 1644, 1, "Organic Carbon Data", {Layer(18)}),
        Page("CExpData_SoilPressure", 314, "  Soil Pressure Head  ", 1796, 1, "Pressure Head Data", {Layer(19)}),
        Page("CExpData_Yield", 280, "  Yield  ", 1645, 0, "Plant Yield Data", {Daily(0)}),
        Page("CExpData_Biomass", 282, "  AG Biomass  ", 1655, 0, "Plant Biomass Data", {Daily(1)}),
        Page("CExpData_BelowGndBiom", 404, " BG Biomass ", 2404, 0, "Plant Below Ground Biomass Data", {Daily(11)}),
        Page("CExpData_PlantNUp", 284, "  AGND N  ", 1646, 0, "Plant N Uptake Data", {Daily(2)}),
        Page("CExpData_BGNDNUp", 285, "  BGND_N  ", 1646, 0, "BGND N Uptake Data", {Daily(12)}),
        Page("CExpData_GrainNUp", 286, "  Grain N  ", 1647, 0, "Grain N-Uptake Data", {Daily(3)}),
        Page("CExpData_TileFlow", 288, "  Tile Flow  ", 1648, 0, "Tile Flow Data", {Daily(4)}),
        Page("CExpData_WatTable", 290, "  Water Table  ", 1649, 0, "Water Table Data", {Daily(5)}),
        Page("CExpData_Runoff", 292, "  Runoff  ", 1656, 0, "Runoff Data", {Daily(6)}),
        Page("CExpData_PltHeight", 294, "  Plant Height  ", 1650, 0, "Plant Height Data", {Daily(7)}),
        Page("CExpData_ET", 296, "  ET  ", 1651, 0, "ET Data", {Daily(8)}),
        Page("CExpData_LAI", 298, "  LAI  ", 1652, 0, "LAI Data", {Daily(9)}),
        Page("CExpData_SoilN2O", 319, "  Soil N2O ", 1834, 1, "N2O Data", {Layer(20)}),
        Page("CExpData_SoilNxO", 320, "  Soil NxO", 1835, 1, "NxO Data", {Layer(21)}),
        Page("CExpData_SoilCH4", 321, "  Soil CH4  ", 1836, 1, "CH4 Data", {Layer(22)}),
        Page("CExpData_Phenology", 347, "Phenology", 1978, 0, "Phenology Data", {Daily(10)}),
        Page("CExpData_SoilON", 378, "Soil Organic N ", 1644, 1, "Organic Nitrogen Data", {Layer(23)}),
    };
    // The three calls find their pages by name and touch different ones, so their order does not
    // matter. They do need the complete list, with the sections in place, because header lines are
    // stored in the sections.
    DescribeDailyPages(pages);
    DescribeLayeredPages(pages);
    DescribeMergedPages(pages);
    return pages;
}

} // namespace

const std::vector<ExpDataPageSpec>& MeasurementPageSpecs()
{
    // A local static is built at the first call, and C++ guarantees that this happens once even
    // with several threads. Later calls return the same list, so its addresses stay the same.
    static const std::vector<ExpDataPageSpec> kSpecs = BuildSpecs();
    return kSpecs;
}

// Compares whole names, with upper and lower case told apart, and gives null for an unknown one.
// The pointer leads into the static list; the caller must not delete it and may keep it.
const ExpDataPageSpec* FindPageSpec(const std::string& className)
{
    for (const ExpDataPageSpec& p : MeasurementPageSpecs())
        if (className == p.className)
            return &p;
    return nullptr;
}

} // namespace observed
