#ifndef ESTIMATION_PROJECTPESTCONTROL_H
#define ESTIMATION_PROJECTPESTCONTROL_H

// Project calibration fits one parameter set to several scenarios at once.
// Each chosen scenario holds its own calibration set in its "pest" folder;
// CScenPestControl is what the project calibration reads of one scenario's
// control file (parameter lines, observation lines, which kinds of
// adjustable parameter occur). The joined control file takes the first
// scenario's file as its base and every scenario's observations under
// names that carry the scenario number (ProjectObservationName), so the
// observations of different scenarios stay apart in one run.
//
// Plain C++: every failure comes back as the text to show.

#include <memory>
#include <string>
#include <vector>

// The two characters after a cultivar coefficient's crop slot digit.
extern const char* const kCultivarCoefficientCodes;

struct PestParameterLine {
    std::string PARNME, PARTRANS, PARCHGLIM;
    double PARVAL1 = 0, PARLBND = 0, PARUBND = 0;
    std::string PARGP;
    int SCALE = 0, OFFSET = 0, DERCOM = 0;
};

struct PestObservationLine {
    std::string OBSNME;
    double OBSVAL = 0, WEIGHT = 0;
    std::string OBGNME;
};

// True when the two characters after the first of `name` are one of the
// comma-separated `codes` ("1p1", "2CS"). Case-sensitive.
bool IsCultivarParameter(const std::string& codes, const std::string& name);

// The observation name for scenario k ("plantht_12", 2 -> "ht_s2_12"); ""
// when the name holds none of the numbering keys.
std::string ProjectObservationName(const std::string& name, unsigned k);

class CScenPestControl {
public:
    explicit CScenPestControl(std::string name) : name(std::move(name)) {}

    // Reads the parameter and observation sections of the control file at
    // `path`. "" on success, else the message (without "Error: ").
    std::string ReadControlFile(const std::string& path);

    // Parameters agree pairwise by position (fixed ones skipped): "" when
    // they do, else which parameter of `other` does not ("bd_2 has other
    // bounds", "it has 5 parameters where this one has 6").
    std::string ParameterMismatch(const CScenPestControl& other) const;
    int ObservationCount() const { return static_cast<int>(observations.size()); }
    bool HasCultivarParameters() const { return hasCultivarParameters; }
    bool HasPar2ParParameters() const { return hasPar2ParParameters; }
    // One line per observation, renamed for scenario k.
    std::string RenamedObservations(unsigned k) const;

    std::string name;
    // The scenario's working copy in the project calibration folder: a name
    // without blanks, since the suite parts the control file's lines at
    // blanks (the write step sets it; "" = the name itself).
    std::string copyName;
    const std::string& CopyName() const { return copyName.empty() ? name : copyName; }
    std::vector<PestParameterLine> parameters;
    std::vector<PestObservationLine> observations;
    bool hasPar2ParParameters = false;
    bool hasCultivarParameters = false;
};

using ScenarioPestControls = std::vector<std::unique_ptr<CScenPestControl>>;

// "" when every renamed observation of every record is a name and no two
// are the same, else the message naming the scenario and the observation.
std::string CheckRenamedObservations(const ScenarioPestControls& records);

// The joined control file's text from the base (the first scenario's
// control file, as lines). `templates` and `instructionFiles` are the files
// the write step made; the text names exactly those, else the message.
// `sameSoil`: the par2par line is kept even without adjustable non-cultivar
// parameters. The model command is the project's script (modelcommand.h).
// Every file the text names lies in the folder's own "pest" folder or in a
// scenario's copy (CopyName), as "./pest/<file>" and "./<copy>/<file>".
struct JoinedControl {
    std::string text;
    std::string error;
};
JoinedControl JoinControlText(const std::vector<std::string>& base, const ScenarioPestControls& records, int templates,
                              int instructionFiles, bool sameSoil);

#endif
