#ifndef STANDINS_PEST_PESTFILES_H
#define STANDINS_PEST_PESTFILES_H

// Templates and instruction files as our suite stand-ins read them.
//
// Template: the first line "ptf @" names the marker character; "@bd_1    @"
// is a field from marker to marker inclusive, into which the parameter's
// value is written right-aligned with as many digits as fit. Names match
// without regard to case.
//
// Instruction file: the first line "pif @"; then per line, in order:
//   @text@   search forward, from the line after the current one, for a line
//            holding text; the cursor stands after it
//   l<n>     move n lines down (cursor at the start of the line)
//   w        move past the next blanks (to the start of the next word)
//   !name!   read the number that follows the cursor as observation name
//            ("!dum!" reads and drops)

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nivor::pest {

struct FileOutcome {
    bool ok = false;
    std::string error;  // "file:line: what"
};

// Fills the template text with values (looked up by lower-case name).
FileOutcome FillTemplate(const std::string& templateText, const std::string& label,
                         const std::map<std::string, double>& valuesByLowerName, std::string& out);

// Reads the observations named by the instructions from the model output;
// `values` receives name (lower case) -> value.
FileOutcome ReadByInstructions(const std::string& instructionText, const std::string& insLabel,
                               const std::string& outputText, const std::string& outLabel,
                               std::map<std::string, double>& values);

// The parameter names of a template's markers (lower case, in order, once).
FileOutcome TemplateNames(const std::string& templateText, const std::string& label, std::vector<std::string>& names);

// The observation names an instruction file reads (in order).
FileOutcome InstructionNames(const std::string& instructionText, const std::string& label,
                             std::vector<std::string>& names);

// The value written into a field of `width` characters: the most
// significant digits that fit. False when even one digit does not fit.
bool FormatInWidth(double v, int width, std::string& out);

} // namespace nivor::pest

#endif
