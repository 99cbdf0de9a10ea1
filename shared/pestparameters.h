#ifndef SHARED_PESTPARAMETERS_H
#define SHARED_PESTPARAMETERS_H

// The parameter section of a calibration control file ("main.pst"), as the
// uncertainty runs and the sampling programs read it, and the line layout of
// a parameter value file (".par"). Plain C++.
//
//   * parameter data
//   bd_1 log factor 1.4 1 1.8 bd 1 0 1      name trans change init lower upper group ...
//   bd_2 tied factor 1.45 1 1.8 bd 1 0 1
//   bd_2 bd_1                               a tie: follower, leader
//   * observation groups

#include <string>
#include <vector>

namespace nivor {

struct PestParameter {
    std::string name;
    std::string transform;     // "log", "none", "fixed", "tied" (as written)
    std::string initialText;   // the tokens as written, for files that copy them
    std::string lowerText;
    std::string upperText;
    double initial = 0;
    double lower = 0;
    double upper = 0;
    std::string tiedTo;        // the leader of a tied parameter, from its tie line
    int line = 0;              // 1-based line of the parameter in the file

    bool IsAdjustable() const { return transform == "log" || transform == "none"; }
    bool IsLog() const { return transform == "log"; }
};

// The suite's rule for a parameter or group name: 1 to 12 characters, none
// of them a blank or control character, a quote, "<", ">", "|" or "&". A
// name is also handed to the suite's programs as an argument, so one outside
// the rule is refused wherever the workbench reads it. "" when `name` keeps
// the rule, else what breaks it ("holds \">\"", "is longer than 12 characters").
std::string PestNameProblem(const std::string& name);

// Blank-separated words (runs of blanks and tabs are one separator).
std::vector<std::string> SplitBlankWords(const std::string& line);

// The parameters between the line holding "* parameter data" and the next
// line beginning with "*" (normally "* observation groups"). `label` names
// the file in messages. False with "label:line: what" for a parameter line
// with fewer than six words or a bound or value that is not a number, a
// parameter or group name outside the suite's rule, a tie to an unknown
// parameter, or a file without the section.
bool ParsePestParameters(const std::string& text, const std::string& label, std::vector<PestParameter>& out,
                         std::string& error);
bool ReadPestParameters(const std::string& path, std::vector<PestParameter>& out, std::string& error);

// One line of a parameter value file: the name left-aligned in 14
// characters, a blank, the value text right-aligned in 13, then scale and
// offset. Longer texts are not cut. Without the line end.
//   "bd_1           1.234567E+00     1.000000        0.000000    "
std::string FormatParValueLine(const std::string& name, const std::string& value);

} // namespace nivor

#endif
