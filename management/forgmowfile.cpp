/*
 * Carries forage cuttings between three forms: the text of the engine's file, the cells of the
 * dialog's grid and the arrays of the management record, with CuttingEvent as the common form in
 * between. Loading goes from ReadForgMow to CuttingCellsOf, saving from CuttingEventsFromCells to
 * FormatForgMow or StoreCuttings. FormatForgMow checks no widths itself, so events have to pass
 * CuttingEventsFromCells first or a line may not read back.
 */
#include "management/forgmowfile.h"

#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/griddate.h"
#include "shared/strformat.h"
#include "shared/unreadrecords.h"

#include <algorithm>
#include <sstream>

namespace {

// A carriage return counts as blank, so a line that holds nothing else is still an empty row.
bool IsBlankLine(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// Gives the upper limit for a day of the year: day 366 passes for 2004 and is refused for 2001.
int DaysInYear(int year) { return year % 4 == 0 ? 366 : 365; }

// As many digits as give the value back: "%g" would write 1.000001 as "1".
// A text too wide for its six columns is refused before writing.
std::string Decimal(float v) { return FloatToRoundTripStr(v); }

} // namespace

bool ReadForgMow(const std::string& text, const std::string& fileName, std::vector<CuttingLine>& lines,
                 std::string& error, int* unread)
{
    lines.clear();
    error.clear();
    if (unread)
        *unread = 0;
    const std::vector<std::string> all = nivor::SplitLines(text);
    // No valid date is 0, since the day must be at least 1, so the first cutting can never count
    // as a repeat.
    int previousDate = 0, skipped = 0;
    // A text of eight lines or fewer has no cuttings and still reads as a success.
    for (std::size_t i = kForgMowCommentLines; i < all.size(); ++i) {
        const int row = int(i) - kForgMowCommentLines + 1;
        const auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(i + 1) + ": " + what;
            // The count starts at the refused line itself, because reading stops there and none of
            // the later lines is looked at.
            if (unread)
                *unread = skipped + nivor::CountRecordLines(all, i);
            return false;
        };
        if (IsBlankLine(all[i]))
            continue;
        std::istringstream in(all[i]);
        std::vector<std::string> f;
        // Every word is read: a seventh would otherwise be lost with no word on a save.
        for (std::string w; in >> w;)
            f.push_back(w);
        if (f.size() != 6)
            return fail("expected six numbers (treatment, date, biomass, percent left, vegetative reset, height), "
                        "found " + std::to_string(f.size()));
        CuttingEvent e;
        int date = 0;
        // All six words are parsed before any result is looked at; the loop below then reports the
        // first bad one in file order.
        const std::pair<const char*, NumberStatus> checks[] = {
            {"the treatment", ParseInt(f[0], e.treatment)},
            {"the date", ParseIntInRange(f[1], date, 0, kMaxDateYear * 1000 + 999)},
            {"the residual biomass", ParseFloat(f[2], e.biomass)},
            {"the percent left", ParseFloat(f[3], e.leavePercent)},
            {"the vegetative reset", ParseInt(f[4], e.vegetative)},
            {"the residual height", ParseFloat(f[5], e.height)},
        };
        for (std::size_t k = 0; k < 6; ++k)
            if (checks[k].second != NumberStatus::Ok)
                return fail(std::string(checks[k].first) + ": " + DescribeNumberProblem(checks[k].second, f[k]));
        // 2001032 splits into year 2001 and day 32, which is 1 February.
        e.year = date / 1000;
        e.dayOfYear = date - 1000 * e.year;
        if (!IsYearInRange(e.year) || e.dayOfYear < 1 || e.dayOfYear > DaysInYear(e.year))
            return fail("the date \"" + f[1] + "\" is no year and day of year (yyyyddd)");
        // The comparison is with the last cutting accepted, so a third line with the same date is
        // skipped as well. Dates that go backwards or repeat further apart are read as they stand.
        if (date == previousDate) {
            // Not shown, so counted: a save after an edit asks before it drops the line.
            if (error.empty())
                error = fileName + ":" + std::to_string(i + 1) + ": a second cutting on " + f[1] +
                        " (the date of the line before) is not read";
            ++skipped;
            if (unread)
                *unread = skipped;
            continue;
        }
        previousDate = date;
        lines.push_back({row, e});
    }
    // Success can still come with a message in error and a count in unread, so a caller has to
    // look at more than the result.
    return true;
}

std::string FormatForgMow(const std::string& templateText, const std::vector<CuttingEvent>& events)
{
    std::string out;
    int comments = 0;
    for (const std::string& line : nivor::SplitLines(templateText)) {
        // The first line without a leading "=" ends the comments, even if others follow it, and a
        // ninth comment line is not carried over.
        if (comments == kForgMowCommentLines || line.empty() || line[0] != '=')
            break;
        out += line + nivor::LfLineEndFor(line);
        ++comments;
    }
    // The engine skips eight lines whatever they hold: fewer would cost it cuttings.
    for (; comments < kForgMowCommentLines; ++comments)
        out += "=\n";
    // Widths here are minimums, so a longer text pushes the rest of the line to the right instead
    // of being cut. Year 2001 and day 32 give "2001032", which the eight-wide field sets off with
    // one blank.
    for (const CuttingEvent& e : events)
        out += nivor::StrFormat("%6d%8s%6s%6s%6d%6s  \n", e.treatment,
                                nivor::StrFormat("%4i%03d", e.year, e.dayOfYear).c_str(), Decimal(e.biomass).c_str(),
                                Decimal(e.leavePercent).c_str(), e.vegetative, Decimal(e.height).c_str());
    return out;
}

CuttingCells CuttingCellsOf(const CuttingEvent& e)
{
    int day = 0, month = 0;
    DayOfYearToMonthDay(e.dayOfYear, &day, &month, e.year);
    // Day 32 of 2001 becomes "02012001". The cells put the height before the percent left, while
    // the file has them the other way round.
    return {nivor::StrFormat("%.2d%.2d%.4d", month, day, e.year), IntToStr(e.treatment),
            FloatToRoundTripStr(e.biomass), FloatToRoundTripStr(e.height), FloatToRoundTripStr(e.leavePercent),
            IntToStr(e.vegetative)};
}

bool CuttingEventsFromCells(const std::vector<CuttingCells>& rows, std::vector<CuttingEvent>& events,
                            std::string& message)
{
    // After a refusal, events still holds the rows converted before the bad one, so the list is of
    // use only when the result is true.
    events.clear();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CuttingCells& c = rows[r];
        bool empty = true;
        for (const std::string& v : c)
            empty = empty && v.empty();
        // Skipping leaves r running, so a message names the row as the user sees it in the grid.
        if (empty)
            continue;
        CuttingEvent e;
        int day = 0, month = 0;
        if (!ParseGridDate(c[0], day, month, e.year)) {
            message = nivor::StrFormat("Row %d needs a cutting date.", int(r) + 1);
            return false;
        }
        e.dayOfYear = DayOfYear(day, month, e.year);
        e.treatment = StrToInt(c[1]);
        e.biomass = StrToFloatNoCheck(c[2]);
        e.height = StrToFloatNoCheck(c[3]);
        e.leavePercent = StrToFloatNoCheck(c[4]);
        e.vegetative = StrToInt(c[5]);
        // Written as a negated "less than" so that a value that is not a number is refused as
        // well.
        if (!(e.biomass < kMaxWritableBiomass)) {
            message = nivor::StrFormat("Row %d: a residual biomass of %s kg/ha does not fit \"FORGMOW.DAT\"; "
                                       "enter less than 100000.",
                                       int(r) + 1, c[2].c_str());
            return false;
        }
        // Every field after the date needs a blank before it, or the line no longer reads.
        const std::pair<const char*, std::string> fields[] = {{"residual biomass", Decimal(e.biomass)},
                                                              {"percent left", Decimal(e.leavePercent)},
                                                              {"vegetative reset", IntToStr(e.vegetative)},
                                                              {"residual height", Decimal(e.height)}};
        // Five characters is the most that fits: "12.34" passes, while "1234.5" fills all six and
        // is refused although its value is small.
        for (const auto& [what, text] : fields)
            if (text.size() >= kForgMowFieldWidth) {
                message = nivor::StrFormat("Row %d: the %s %s does not fit \"FORGMOW.DAT\".", int(r) + 1, what,
                                           text.c_str());
                return false;
            }
        events.push_back(e);
    }
    return true;
}

void StoreCuttings(const std::vector<CuttingEvent>& events, CMasterm& m)
{
    // The count and the loop share the limit of 500: of 600 events the first 500 are stored. Array
    // entries past the count keep their old values.
    m.cutCount = int(std::min(events.size(), std::size_t(kMaxCuttings)));
    for (std::size_t i = 0; i < events.size() && i < std::size_t(kMaxCuttings); ++i) {
        const CuttingEvent& e = events[i];
        // The first index of the pair is the day of the year and the second the year, the reverse
        // of the order in the file.
        m.cutDate[i][0] = e.dayOfYear;
        m.cutDate[i][1] = e.year;
        m.cutTreatment[i] = e.treatment;
        m.cutResidualBiomass[i] = e.biomass;
        m.cutResidualHeight[i] = e.height;
        m.cutLeavePercent[i] = e.leavePercent;
        m.cutResetVegetative[i] = e.vegetative;
    }
}
