/*
 * Fills a PoolInitInput from the input text by a fixed sequence of reads: six groups of constants
 * plus the transfer shares, the driving variables, the layer count, one row per layer, and one row
 * of initial values per layer. A single ListReader carries the position from read to read, so
 * adding, removing or moving a read changes the file format. Limits on the driving variables and
 * the layer count are tested right after their read, and the first failure ends parsing with a
 * message, leaving the input partly filled.
 */
#include "poolinitinput.h"

#include "poolinit/listreader.h"

#include <charconv>
#include <vector>

namespace poolinit {

namespace {

// Writes the shortest text that reads back as the same double, at most 24 characters, so the
// buffer is large enough. to_chars adds no terminating zero, hence the end pointer.
std::string FormatShortest(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The items point into the caller's array, which must outlive the read. Passing &a[1] with a count
// of 8 fills slots 1 to 8 and leaves slot 0 alone.
std::vector<ListItem> Reals(double* first, int count)
{
    std::vector<ListItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(ListItem::Real(first[i]));
    return items;
}

}  // namespace

bool ParsePoolInitInput(const std::string& text, const std::string& name, PoolInitInput& in,
                        std::string& error)
{
    in = PoolInitInput{};
    ListReader reader(text, name);
    // Title lines are skipped before the group only; a line starting with "=" between the values
    // of one group is read as data and refused.
    auto group = [&](const std::vector<ListItem>& items) {
        reader.echo();
        return reader.Read(items, error);
    };

    if (!group({ListItem::Real(in.stoi), ListItem::Real(in.ftof), ListItem::Real(in.ftoi),
                ListItem::Real(in.itof), ListItem::Real(in.itos), ListItem::Real(in.stof)}))
        return false;
    // The chain stops at the first group that fails, so error keeps that group's message and no
    // later group is read.
    if (!group(Reals(&in.misc[1], 8)) || !group(Reals(&in.rateA[1], 4)) ||
        !group(Reals(&in.decayA[1], 5)) || !group(Reals(&in.deathA[1], 3)) ||
        !group(Reals(&in.kp[1], 3)) || !group(Reals(&in.cn[1], 9)))
        return false;

    reader.echo();
    // Taken after the titles are skipped and before Read moves on, so it names the line where the
    // group starts. It is also stored in the input, where CheckPoolInitInput uses it for its
    // messages.
    const int drivingLine = in.drivingLine = reader.NextLine();
    if (!reader.Read({ListItem::Real(in.minAirTemperature), ListItem::Real(in.maxAirTemperature),
                      ListItem::Integer(in.hemisphere), ListItem::Integer(in.uptakeStartDay),
                      ListItem::Integer(in.uptakeLength), ListItem::Real(in.seasonalUptake),
                      ListItem::Integer(in.wetCycles), ListItem::Integer(in.wetPhase),
                      ListItem::Real(in.residueMass), ListItem::Real(in.residueCN),
                      ListItem::Integer(in.tillageDay), ListItem::Integer(in.startDay),
                      ListItem::Integer(in.years)},
                     error))
        return false;
    const std::string drivingWhere = name + ":" + std::to_string(drivingLine) + ": ";
    // The uptake table covers one year: uptake spread over no days, or over
    // more than a year, has no meaning. Without uptake the window is unused.
    if (in.seasonalUptake != 0.0 && (in.uptakeLength < 1 || in.uptakeLength > kDaysPerYear)) {
        error = drivingWhere + "the uptake period of " + std::to_string(in.uptakeLength) +
                " days is outside 1 to 365";
        return false;
    }
    // Each simulated day writes a line of "OMNI.OUT" per layer: a run longer
    // than a thousand years is a typing error, not a wish.
    if (in.years < 0 || in.years > kMaxYears) {
        error = drivingWhere + "the run of " + std::to_string(in.years) + " years is outside 0 to " +
                std::to_string(kMaxYears);
        return false;
    }
    const struct {
        const char* what;
        int value;
    } days[] = {{"uptake start day", in.uptakeStartDay},
                {"wetting phase", in.wetPhase},
                {"tillage day", in.tillageDay},
                {"start day", in.startDay}};
    for (const auto& d : days)
        if (d.value < -kMaxDayNumber || d.value > kMaxDayNumber) {
            error = drivingWhere + "the " + d.what + " " + std::to_string(d.value) + " is outside " +
                    std::to_string(-kMaxDayNumber) + " to " + std::to_string(kMaxDayNumber);
            return false;
        }
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused as well.
    for (double t : {in.minAirTemperature, in.maxAirTemperature})
        if (!(t >= kMinAirTemperature && t <= kMaxAirTemperature)) {
            error = drivingWhere + "the air temperature " + FormatShortest(t) + " is outside " +
                    FormatShortest(kMinAirTemperature) + " to " + FormatShortest(kMaxAirTemperature) + " C";
            return false;
        }

    reader.echo();
    const int countLine = reader.NextLine();
    if (!reader.Read({ListItem::Integer(in.layerCount)}, error))
        return false;
    // Must precede the loops below, which use the count to index in.layers. A count of 0 is
    // accepted and reads no layer rows.
    if (in.layerCount < 0 || in.layerCount > kMaxLayers) {
        error = name + ":" + std::to_string(countLine) + ": the layer count " +
                std::to_string(in.layerCount) + " is outside 0 to " + std::to_string(kMaxLayers);
        return false;
    }
    for (int i = 1; i <= in.layerCount; ++i) {
        PoolInitLayer& l = in.layers[i];
        // Recorded before Read advances, so that later messages about this layer can name its row.
        l.line = reader.NextLine();
        if (!reader.Read({ListItem::Real(l.depth), ListItem::Real(l.thickness),
                          ListItem::Real(l.bulkDensity), ListItem::Real(l.particleDensity),
                          ListItem::Real(l.rootFraction), ListItem::Real(l.saturated),
                          ListItem::Real(l.wiltingPoint)},
                         error))
            return false;
    }
    reader.echo();
    // Each layer's nine values start on a new line and go to slots 1 to 9. Titles are skipped
    // once, before the first row, not between rows.
    for (int i = 1; i <= in.layerCount; ++i) {
        if (!reader.Read(Reals(&in.layers[i].initial[1], 9), error))
            return false;
    }
    return true;
}

}  // namespace poolinit
