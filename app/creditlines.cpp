/*
 * Supplies the credits as one string and turns such a string into styled lines in two steps: it is
 * first cut at a separator, then each piece is classified by its last character. The caller passes
 * each piece from the first step to the second.
 */
#include "app/creditlines.h"

std::vector<std::string> SplitCredits(const std::string& text, char separator)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find(separator, start);
        // The rest after the last separator is a piece too, even when empty: "a|b|" gives "a", "b"
        // and "".
        if (pos == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

CreditLine ClassifyCreditLine(const std::string& line)
{
    if (line.empty())
        return {};
    const std::string rest = line.substr(0, line.size() - 1);
    switch (line.back()) {
    case '\t': return {CreditStyle::TopHeading, rest};
    case '\n': return {CreditStyle::SecondHeading, rest};
    case '\r': return {CreditStyle::ThirdHeading, rest};
    case '^': return {CreditStyle::Bitmap, rest};
    // The last character is no mark here, so the line keeps it.
    default: return {CreditStyle::Normal, line};
    }
}

const std::string& CreditsText()
{
    static const std::string text =
        "|NIVOR2\t|Version 4.3||BITMAP2^|BITMAP1^||"
        "Model Development\r|The NIVOR2 development team||"
        "Workbench and Interface\r|User interface|Input editors|Charts and summaries||"
        "Testing and Documentation\r|Field testing|User guide||"
        "SCIENCE MODULES\t||"
        "Soil Water and Heat\r|Richards equation solver|Soil heat transport||"
        "Nutrients\r|Carbon and nitrogen cycling|Phosphorus||"
        "Pesticides\r|Fate and transport|Daughter products||"
        "Crop Growth\r|Generic crop model|DSSAT crop modules|Hermes crop model||"
        "Erosion\r|Overland flow erosion||"
        "Parameter Estimation\r|Optimisation and uncertainty analysis||"
        "* * * * * * * * * * \t|||";
    return text;
}
