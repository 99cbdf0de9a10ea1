#ifndef STANDINS_PEST_PESTCONTROL_H
#define STANDINS_PEST_PESTCONTROL_H

// The control file ("main.pst") as our suite stand-ins read it: the control
// numbers they use, the parameters, the observations, the model command and
// the template and instruction pairs. The raw lines are kept, so that the
// utilities rewrite one section and copy the rest unchanged.
//
//   pcf
//   * control data
//   ...            line 7 of the section: NOPTMAX PHIREDSTP NPHISTP ... [PHISTOPTHRESH]
//   * parameter data
//   bd_1 log factor 1.3 1.1 1.6 bd 1 0 1
//   bd_2 bd_1                    (a tie: follower, leader)
//   * observation data
//   plantht_1 120 1 plantht
//   * model command line
//   "/x/bin/NIVOR2_PEST_RUN" "./pest/pestargs.txt"
//   * model input/output
//   ./pest/par2par.tpl     ./pest/par2par.in
//   ./pest/main.ins    ./COMP2EXP.OUT

#include <string>
#include <vector>

namespace nivor::pest {

struct Parameter {
    std::string name;
    std::string transform;  // "log", "none", "fixed", "tied"
    double value = 0;
    double lower = 0;
    double upper = 0;
    std::string group;
    std::string tiedTo;     // the leader of a tied parameter
    bool Adjustable() const { return transform == "log" || transform == "none"; }
    bool IsLog() const { return transform == "log"; }
};

struct Observation {
    std::string name;
    double value = 0;
    double weight = 0;
    std::string group;
};

struct FilePair {
    std::string first;   // template or instruction file
    std::string second;  // model input or output file
};

struct ControlFile {
    std::vector<std::string> lines;  // as read, without line ends
    int noptmax = 0;
    double phiRedStop = 0.01;
    int nPhiStop = 3;
    bool hasPhiStop = false;
    double phiStopThreshold = 0;
    double relParMax = 5;
    double facParMax = 5;
    double lambda = 10;
    std::vector<Parameter> parameters;
    std::vector<std::string> observationGroups;
    std::vector<std::string> parameterGroups;  // declared in "* parameter groups"
    std::vector<std::string> priorGroups;      // the group of each prior-information line
    std::vector<int> counts;                   // the counts line: NPAR NOBS NPARGP NPRIOR NOBSGP ...
    std::string mode;                          // "estimation", "regularisation", ... (second line of the control data)
    std::vector<Observation> observations;
    std::string modelCommand;
    std::vector<FilePair> templates;
    std::vector<FilePair> instructions;
    bool regularisation = false;

    int FindParameter(const std::string& name) const;  // -1 when absent
    int FindObservation(const std::string& name) const;
};

struct ControlResult {
    bool ok = false;
    std::string error;  // "file:line: what"
};

// Parses the text of a control file; `label` names it in messages.
ControlResult ParseControlFile(const std::string& text, const std::string& label, ControlFile& out);
ControlResult ReadControlFile(const std::string& path, ControlFile& out);

// Blank-separated words of a line, double quotes grouping (and removed).
std::vector<std::string> SplitWords(const std::string& line);

// The number as the suite writes it: shortest of up to 8 significant digits.
std::string FormatNumber(double v);

// Index of the line that starts the section whose header contains `header`
// ("* parameter data"), or -1.
int FindSection(const std::vector<std::string>& lines, const std::string& header);
// The index past the section that starts at `start` (the next "*" line or the end).
int SectionEnd(const std::vector<std::string>& lines, int start);

} // namespace nivor::pest

#endif
