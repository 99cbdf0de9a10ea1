/*
 * Keeps a working copy of ranges and Fit flags between Load and Store, reaching the settings
 * record through the accessors of each entry. Slot i of ranges belongs to entry i and slot f of
 * fitOn to fit f, so the lists must keep their order once loaded. Generate and Check work on the
 * copy and the scenario values; only Load and Store write to the record.
 */
#include "estimation/rangetable.h"

#include "shared/pestsettings.h"

#include <set>

const char kRangeMessageTail[] = "\nCancel to correct these values, or OK to continue (NOT recommended).";

std::string RangeFailureReason(double minimum, double maximum, double value)
{
    // The next test would catch this too, but asking here first gives the more telling reason.
    if (minimum == 0 && maximum == 0 && value > 0)
        return "Min/max ranges should not be 0.0.";
    if (value > minimum && value > maximum)
        return "Min and max ranges less than initial value.";
    if (minimum > value && maximum > value)
        return "Min and max ranges greater than initial value.";
    if (minimum > maximum)
        return "Min value is greater than the max range value.";
    return {};
}

void RangeTable::Load(CPestSettings& settings)
{
    ranges.assign(entries.size(), SearchRange{});
    fitOn.assign(fits.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const RangeEntry& e = entries[i];
        // Written as a negation so that a NaN value counts as missing too. The working range stays
        // at the 0 to 0 assigned above.
        if (e.onlyWithValue && !(e.value() > 0)) {
            e.lower(settings) = 0;
            e.upper(settings) = 0;
            if (e.dropsFit && e.fit >= 0)
                fits[size_t(e.fit)].flag(settings) = 0;
            continue;
        }
        ranges[i] = {e.lower(settings), e.upper(settings)};
    }
    // Read after the entries, because dropsFit may just have cleared a flag in the record.
    for (size_t f = 0; f < fits.size(); ++f)
        fitOn[f] = fits[f].flag(settings) != 0 ? 1 : 0;
}

void RangeTable::Generate()
{
    // Resizing keeps the ranges already there, so an entry without a rule holds on to its range.
    ranges.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].generate)
            ranges[i] = entries[i].generate(ranges[i]);
}

bool RangeTable::Differs(const CPestSettings& settings) const
{
    auto& s = const_cast<CPestSettings&>(settings); // accessors hand out references
    // Exact comparison works because an untouched range is a plain copy of the record's doubles.
    for (size_t i = 0; i < entries.size(); ++i)
        if (ranges[i].minimum != entries[i].lower(s) || ranges[i].maximum != entries[i].upper(s))
            return true;
    // Compared as on or off: a record flag of 2 equals a working 1.
    for (size_t f = 0; f < fits.size(); ++f)
        if ((fitOn[f] != 0) != (fits[f].flag(s) != 0))
            return true;
    return false;
}

void RangeTable::Store(CPestSettings& settings) const
{
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].lower(settings) = ranges[i].minimum;
        entries[i].upper(settings) = ranges[i].maximum;
    }
    for (size_t f = 0; f < fits.size(); ++f)
        fits[f].flag(settings) = fitOn[f] != 0 ? 1 : 0;
}

bool RangeTable::Check(const std::function<bool(const std::string&)>& askCancel) const
{
    // Groups that already gave a message which the user chose to continue past.
    std::set<int> reported;
    for (size_t i = 0; i < entries.size(); ++i) {
        const RangeEntry& e = entries[i];
        if (!e.tested || e.fit < 0 || fitOn[size_t(e.fit)] == 0)
            continue;
        if (e.messageGroup >= 0 && reported.count(e.messageGroup))
            continue;
        const double value = e.value();
        if (e.explainFailure) {
            const std::string reason = RangeFailureReason(ranges[i].minimum, ranges[i].maximum, value);
            if (reason.empty())
                continue;
            // Cancel ends the check at once; later entries are not tested.
            if (askCancel(e.message + reason + kRangeMessageTail))
                return true;
        } else {
            if (!IsRangeInvalid(ranges[i].minimum, ranges[i].maximum, value))
                continue;
            if (askCancel(e.message))
                return true;
        }
        if (e.messageGroup >= 0)
            reported.insert(e.messageGroup);
    }
    return false;
}

bool RangeTable::AnyFit() const
{
    for (int f : fitOn)
        if (f != 0)
            return true;
    return false;
}
