// The cell types the pages make (text, integer, float, combo, date, check,
// button, static) and their comparison.

#include "platform/gridcore/gridhelpers.h"

#include <string>

using namespace gridcore;

// Describes the type of a cell and its limits. The factories start from a default CellFormat and
// set just the fields their type needs, so the others keep the defaults of the class, and Text
// leaves even the kind alone. Combo and Date also convert their arguments, into a list of items
// and into stored dates. The comparison works field by field, which lets GridCore::setFormat
// recognise a format it already holds.
CellFormat CellFormat::Text(int maxLength)
{
    CellFormat f;
    f.maxLength = maxLength;
    return f;
}

CellFormat CellFormat::Integer(double min, double max, bool spin)
{
    CellFormat f;
    f.kind = CellKind::Integer;
    f.hasMin = f.hasMax = true;
    f.min = min;
    f.max = max;
    f.spin = spin;
    return f;
}

CellFormat CellFormat::IntegerNoLimits()
{
    CellFormat f;
    f.kind = CellKind::Integer;
    return f;
}

CellFormat CellFormat::Float(int decimals, double min, double max)
{
    CellFormat f;
    f.kind = CellKind::Float;
    f.decimals = decimals;
    f.hasMin = f.hasMax = true;
    f.min = min;
    f.max = max;
    return f;
}

CellFormat CellFormat::FloatNoLimits(int decimals)
{
    CellFormat f;
    f.kind = CellKind::Float;
    f.decimals = decimals;
    return f;
}

CellFormat CellFormat::Combo(const std::string& list)
{
    CellFormat f;
    f.kind = CellKind::Combo;
    f.items = SplitTabs(list);
    if (!list.empty() && list.back() == '\t')
        f.items.pop_back(); // a trailing tab ends the list
    return f;
}

CellFormat CellFormat::Date(const std::string& minV, const std::string& maxV, DateForm form)
{
    CellFormat f;
    f.kind = CellKind::Date;
    // Limits are held as MMDDYYYY whatever form they came in; an empty or invalid limit becomes an
    // empty text.
    f.dateMin = GridCore::DateValue(minV, form);
    f.dateMax = GridCore::DateValue(maxV, form);
    f.dateForm = form;
    return f;
}

CellFormat CellFormat::Check()
{
    CellFormat f;
    f.kind = CellKind::Check;
    return f;
}

CellFormat CellFormat::Button(const std::string& caption)
{
    CellFormat f;
    f.kind = CellKind::Button;
    f.buttonText = caption;
    return f;
}

CellFormat CellFormat::Static()
{
    CellFormat f;
    f.kind = CellKind::Static;
    return f;
}

// A field added to CellFormat has to be compared here too, or setFormat would take two formats
// differing only in it for equal and keep the old one.
bool CellFormat::operator==(const CellFormat& o) const
{
    return kind == o.kind && maxLength == o.maxLength && decimals == o.decimals && hasMin == o.hasMin &&
           hasMax == o.hasMax && min == o.min && max == o.max && spin == o.spin && items == o.items &&
           dateMin == o.dateMin && dateMax == o.dateMax && dateForm == o.dateForm &&
           buttonText == o.buttonText;
}
