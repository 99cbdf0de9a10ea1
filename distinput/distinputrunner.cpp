/*
 * Samples the varied parameters of a distributed-input run, prepares one slave folder for each
 * worker, and turns a case number into model files, an engine run and saved outputs.
 * RunLhsSampling comes first: it sets the distribution name that the sampling files use and the
 * crop groups that RunCase later walks, and its tools write below the run folder's "DistInput".
 * PrepareSlaveFolders then copies that "DistInput" into the slave folders and sets the prefix from
 * which CaseDir builds its paths. RunCase works in one such case directory, and SaveCaseOutputs
 * carries the results back under the case number. DeleteSlaveFolders ends the sequence. The
 * sampling and folder steps report failures to the user themselves, while RunCase hands its reason
 * to the caller.
 */
#include "distinput/distinputrunner.h"

#include "distinput/distinputtemplatewriter.h"
#include "distinput/hydrauliccheck.h"
#include "distinput/runoptions.h"
#include "estimation/pestparametertables.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"
#include "shared/enginepass.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/pestparameters.h"
#include "shared/process.h"
#include "shared/programs.h"
#include "shared/scenariofilecopy.h"
#include "shared/slavefolders.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"
#include "shared/casepool.h"
#include "shared/workers.h"

#include <algorithm>

namespace {

const char kSamplingFilesError[] = "Error Creating the data files for the sampling module.";

// A sampled range the sampler could not honour: a lower end above the upper one, or a
// log-normal lower end of 0 or less (its logarithm does not exist).
bool CheckRange(const std::string& name, double lower, double upper, bool logNormal, std::string& error)
{
    // Equal ends pass, so a parameter can be held at a single value as long as that value does not
    // print as zero below.
    if (lower > upper) {
        error = "Error: the lower end of " + name + " (" + PestNumber(lower) + ") is above its upper end (" +
                PestNumber(upper) + ").";
        return false;
    }
    // Written as a negation so that a lower end that is not a number is refused too; it would slip
    // through the comparison above, which is false for it.
    if (logNormal && !(lower > 0)) {
        error = "Error: " + name + " needs a lower end above 0 for the log-normal distribution.";
        return false;
    }
    // The sampling file keeps six decimals: a bound it would write as 0, or
    // as the other bound, is not the range the user gave.
    const std::string low = nivor::StrFormat("%0.6f", lower), high = nivor::StrFormat("%0.6f", upper);
    // A value of 0.0000004 prints as "0.000000", which holds nothing but the characters of "-0.",
    // so it counts as lost. An exact 0 is exempt because it prints as what it is.
    const auto printsAsZero = [](double v, const std::string& printed) {
        return v != 0 && printed.find_first_not_of("-0.") == std::string::npos;
    };
    // Ends of 0.1234561 and 0.1234564 both print as "0.123456" and are refused here. The message
    // shows them with ten significant digits, since six decimals would hide the very difference it
    // is about.
    if (printsAsZero(lower, low) || printsAsZero(upper, high) || (lower != upper && low == high)) {
        error = "Error: the range of " + name + " (" + nivor::StrFormat("%.10g", lower) + " to " +
                nivor::StrFormat("%.10g", upper) +
                ") cannot be written with the six decimals of the sampling file: it would read " + low + " to " +
                high + ".\nGive bounds that differ from 0 and from each other by at least 0.000001.";
        return false;
    }
    return true;
}

std::string ParameterLine(const std::string& name, double value, const std::string& distribution, double lower,
                          double upper)
{
    return nivor::StrFormat("%s     %0.6f     %s     %0.6f     %0.6f\r\n", name.c_str(), value, distribution.c_str(),
                            lower, upper);
}

} // namespace

std::string CDistInputRunner::scenarioDir() const
{
    return m_strScenarioDir;
}

// Falls back to the scenario's folder while no run folder is set. The sampling tools start here,
// so the relative "DistInput/..." names in their arguments and input files lead into the run's own
// copy.
std::string CDistInputRunner::runDir() const
{
    return m_strRunDir.empty() ? m_strScenarioDir : m_strRunDir;
}

std::string CDistInputRunner::DistInputPath(const std::string& relative) const
{
    return nivor::JoinPath(runDir(), "DistInput/" + relative);
}

// Success needs both a run that ended properly and an exit code of 0. Error output is joined to
// the normal output so that the message can quote whatever the tool printed. The message is
// written on failure only and may be null.
bool CDistInputRunner::runTool(const std::string& tool, const std::vector<std::string>& args, const std::string& folder,
                               const std::function<void()>& tick, std::string* message) const
{
    nivor::ProcessSpec spec;
    spec.program = nivor::ProgramPath(m_strExecutableDir, tool);
    spec.args = args;
    spec.workDir = folder;
    spec.runFolder = m_strScenarioDir; // what the open waits for
    spec.out = nivor::StreamTarget::Pipe;
    spec.err = nivor::StreamTarget::Stdout;
    // Passing m_stop lets a cancel end the wait for the tool; the result is then not ok, and the
    // caller sees an ordinary failure.
    const nivor::RunResult run = nivor::RunAndWait(spec, -1, tick, m_stop);
    if (run.ok() && run.status.code == 0)
        return true;
    if (message) {
        const std::string name = nivor::ProgramFileName(tool);
        *message = !run.started ? name + " could not be started:\n" + run.message
                                : nivor::DescribeExit(name, run.status) + (run.output.empty() ? "" : ":\n" + run.output);
    }
    return false;
}

// For the name "cul1" the sampler writes its messages to DistInput/cul1.lmo and its sample to
// DistInput/cul1.lsp. RunLhsSampling passes the same .lsp name to LHS2PEST, so a change to the
// pattern has to be made in both places.
std::string CDistInputRunner::SamplingHeader(const std::string& name) const
{
    const CDistInputSettings& s = m_settings;
    std::string out = "LHSTITL Distribution for " + m_strScenarioName + "\r\n";
    out += "LHSMSG DistInput/" + name + ".lmo\r\n";
    out += "LHSOUT DistInput/" + name + ".lsp\r\n";
    out += "LHSRPTS HIST\r\n";
    out += "LHSPVAL  0\r\n";
    // Without this line the sampler draws a Latin hypercube sample, its normal mode.
    if (s.nSamplingMethod == 0)
        out += "LHSOPTS   RANDOM SAMPLE\r\n";
    out += "LHSOBS " + std::to_string(s.nParameterSets) + "\r\n";
    out += "LHSSEED " + std::to_string(SeedForRun(s)) + "\r\n";
    out += "DATASET:\r\n";
    return out;
}

// Appends one sampling line and one name for each varied coefficient of the group's crops, keeping
// both texts in the same order. When a range is refused the texts may be half filled, and the
// caller drops them.
bool CDistInputRunner::CultivarParameterLines(const DistCultivarGroup& group, std::string& sampling,
                                              std::string& names, std::string& error) const
{
    const CDistInputSettings& s = m_settings;
    const bool logNormal = m_strDistribution == "LOGNORMAL-B";
    for (int crop : group.crops) {
        for (const DistCoefficient& c : DistCoefficientsOfType(s.anCropModelType[crop])) {
            // The coefficient table holds pointers to members of the settings, so this reads the
            // switch array that belongs to this coefficient, at this crop's place. Which
            // coefficients exist depends on the crop's model type.
            if (!(s.*c.vary)[crop])
                continue;
            // Crop indexes start at 0 but names at 1: the first crop's coefficients begin with
            // "1". The prefix keeps the same coefficient of two crops in one group apart.
            const std::string name = std::to_string(crop + 1) + c.code;
            const double lower = (s.*c.lower)[crop], upper = (s.*c.upper)[crop];
            if (!CheckRange(name, lower, upper, logNormal, error))
                return false;
            sampling += ParameterLine(name, (s.*c.init)[crop], m_strDistribution, lower, upper);
            names += name + "\r\n";
        }
    }
    return true;
}

// Collects the site's single values first and then the values of each horizon, taking the starting
// value from the site record and the range from the settings. It stops at the first range that
// CheckRange refuses.
bool CDistInputRunner::LayerParameterLines(std::string& sampling, std::string& names, std::string& error) const
{
    const CDistInputSettings& s = m_settings;
    const CMasterp& p = m_site;
    const bool logNormal = m_strDistribution == "LOGNORMAL-B";
    auto add = [&](const std::string& name, float value, double lower, double upper) {
        if (!CheckRange(name, lower, upper, logNormal, error))
            return false;
        sampling += ParameterLine(name, static_cast<double>(value), m_strDistribution, lower, upper);
        names += name + "\r\n";
        return true;
    };
    // The row order is part of the logic: row k is switched by abVaryWaterMove[k], so a row moved
    // or inserted here needs the same change in that array, and a new row also a higher loop
    // limit.
    const struct {
        const char* name;
        float value;
        const double* range;
    } scalars[] = {{"eli", p.effwr, s.adRangeEli},
                   {"expr", p.xpresf, s.adRangeExpr},
                   {"macden", static_cast<float>(MacroporeDensity(p)), s.adRangeMacden},
                   {"macrad", p.mcpor[0][1], s.adRangeMacrad},
                   {"chc", p.crustk, s.adRangeChc},
                   {"lhg", p.hydgrad, s.adRangeLhg}};
    for (int k = 0; k < 6; ++k)
        if (s.abVaryWaterMove[k] && !add(scalars[k].name, scalars[k].value, scalars[k].range[0], scalars[k].range[1]))
            return false;
    const int horizons = p.HorizonCount();
    // A horizon property with a custom switch is sampled here only while that switch is off. The
    // small functions fetch the current value of a horizon from the site record, since each
    // property lives in a different array or column.
    const struct {
        const char* prefix;
        bool used;
        float (*value)(const CMasterp&, int);
        const double* lower;
        const double* upper;
    } groups[] = {
        {"lKs_", s.bVaryLateralKsat != 0, [](const CMasterp& m, int h) { return m.clat[h]; }, s.adLateralKsatMin,
         s.adLateralKsatMax},
        {"c1_", s.bVaryKsat && !s.bCustomKsat, [](const CMasterp& m, int h) { return m.soilhp[h][3]; }, s.adKsatMin,
         s.adKsatMax},
        {"bd_", s.bVaryBulkDensity && !s.bCustomBulkDensity, [](const CMasterp& m, int h) { return m.soilpp[h][2]; },
         s.adBulkDensityMin, s.adBulkDensityMax},
        {"wc3bar_", s.bVary3Bar && !s.bCustom3Bar, [](const CMasterp& m, int h) { return m.soilhp[h][6]; }, s.ad3BarMin,
         s.ad3BarMax},
        {"wc15bar_", s.bVary15Bar && !s.bCustom15Bar, [](const CMasterp& m, int h) { return m.soilhp[h][8]; },
         s.ad15BarMin, s.ad15BarMax},
    };
    for (const auto& g : groups) {
        if (!g.used)
            continue;
        // The suffix stays one digit: the first horizon gives "bd_1", the ninth "bd_9" and the
        // tenth "bd_0". The limit of 10 also keeps names unique, as an eleventh horizon would be
        // "bd_1" again.
        for (int h = 0; h < horizons && h < 10; ++h)
            if (!add(g.prefix + std::to_string((h + 1) % 10), g.value(p, h), g.lower[h], g.upper[h]))
                return false;
    }
    return true;
}

// Two naming patterns meet here: "layers" gives lhslayer.dat and layercase.par, while "cul2" gives
// lhscul2.dat and cul2case.par. RunLhsSampling spells out the sampling file names again, so they
// must change together. The name file is not attempted when the sampling file could not be
// written.
bool CDistInputRunner::writeSamplingFiles(const std::string& name, const std::string& lines,
                                          const std::string& names) const
{
    const std::string samplingFile = name == "layers" ? "lhslayer.dat" : "lhs" + name + ".dat";
    const std::string nameFile = name == "layers" ? "layercase.par" : name + "case.par";
    const bool ok = nivor::WriteFileAtomic(DistInputPath(samplingFile), SamplingHeader(name) + lines).ok &&
                    nivor::WriteFileAtomic(DistInputPath(nameFile), "single point\r\n" + names).ok;
    if (!ok)
        nivor::Notify(kSamplingFilesError, nivor::NotifyIcon::Warning);
    return ok;
}

// Groups are numbered from 1 in the order of m_groups. The first failure ends the loop, and the
// files of earlier groups stay in the run folder.
bool CDistInputRunner::WriteCultivarSamplingFiles()
{
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        std::string lines, names, error;
        if (!CultivarParameterLines(m_groups[g], lines, names, error)) {
            nivor::Notify(error, nivor::NotifyIcon::Error);
            return false;
        }
        if (!writeSamplingFiles("cul" + std::to_string(g + 1), lines, names))
            return false;
    }
    return true;
}

bool CDistInputRunner::WriteLayerSamplingFiles()
{
    std::string lines, names, error;
    if (!LayerParameterLines(lines, names, error)) {
        nivor::Notify(error, nivor::NotifyIcon::Error);
        return false;
    }
    return writeSamplingFiles("layers", lines, names);
}

bool CDistInputRunner::RunLhsSampling()
{
    const CDistInputSettings& s = m_settings;
    // Must be set before any sampling file is written: the line builders put this text in each
    // parameter line and compare it with "LOGNORMAL-B" to decide whether a lower end of 0 or less
    // is refused.
    m_strDistribution = s.nDistribution != 0 ? "NORMAL-B" : "LOGNORMAL-B";
    // Cleared even when there are no crops, so that RunCase does not transform crop files for
    // groups of an earlier sampling.
    m_groups.clear();
    const std::string dir = runDir();
    // RUNLHS turns the input file into a sample file, and LHS2PEST turns that into parameter files
    // of the single cases. The second tool runs only if the first succeeded, and the message box
    // shows the text of the one that failed.
    auto sample = [&](const std::string& input, const std::string& sampleFile, const std::string& caseFile) {
        std::string message;
        if (runTool("\\pest\\RUNLHS", {input}, dir, {}, &message) &&
            runTool("\\pest\\LHS2PEST", {sampleFile, caseFile}, dir, {}, &message))
            return true;
        nivor::Notify("The sampling failed:\n" + message, nivor::NotifyIcon::Error);
        return false;
    };
    if (s.nCrops >= 1) {
        // Used here just for its crop list, which is loaded with the scenario's own folder set and
        // not the run's.
        CDistInputTemplateWriter crops(m_settings, m_site);
        crops.m_strScenarioDir = scenarioDir();
        if (!crops.LoadCropList().ok)
            return false;
        m_groups = GroupVariedCrops(s, crops.m_strCropList);
        if (!WriteCultivarSamplingFiles())
            return false;
        for (std::size_t g = 0; g < m_groups.size(); ++g) {
            const std::string k = std::to_string(g + 1);
            if (!sample("DistInput/lhscul" + k + ".dat", "DistInput/cul" + k + ".lsp",
                        "DistInput/Input/cul" + k + "case.par"))
                return false;
        }
    }
    // With only bCustomDistribution set nothing is sampled here, yet RunCase still reads
    // "layercase" files for each case, so those must reach DistInput/Input another way.
    if (s.bVaryLayers) {
        if (!WriteLayerSamplingFiles() ||
            !sample("DistInput/lhslayer.dat", "DistInput/layers.lsp", "DistInput/Input/layercase.par"))
            return false;
    }
    // The sampler's working files: nothing reads them, so one that stays is harmless.
    for (const char* work : {"lhs_2.out", "lhs_3.out", "lhs_7.out", "lhs_8.out", "lhs_9.out"})
        (void)nivor::RemoveIfPresent(nivor::JoinPath(dir, work));
    return true;
}

// Slaves count from 1: with the scenario "Maize", slave 2 has its case directory at
// "~slave2/Maize" below the slave root. The prefix is set in PrepareSlaveFolders, so the path
// means nothing before that.
std::string CDistInputRunner::CaseDir(int slave) const
{
    return nivor::JoinPath(m_strSlavePrefix + std::to_string(slave), m_strScenarioName);
}

// Returns the number of slave folders ready for cases, or 0 after telling the user why there are
// none. One folder that fails makes the whole preparation fail.
int CDistInputRunner::PrepareSlaveFolders()
{
    m_nSlaves = nivor::WorkerCount(m_settings.nCpuShare,
                                   m_nProcessors > 0 ? m_nProcessors : nivor::LogicalProcessors());
    m_strSlaveRoot = nivor::NewRunSlavesRoot(m_strProjectDir);
    nivor::DeleteSlaveTree(m_strSlaveRoot);
    // Marked as a live run's while the cases run: the next run takes the
    // copies of a killed one away, and never those of a run still going.
    nivor::FileResult root = nivor::MakeDirectory(m_strSlaveRoot);
    // The mark is taken only once the folder exists, and is held until DeleteSlaveFolders releases
    // it.
    if (root.ok)
        root = m_slaveMark.Hold(m_strSlaveRoot);
    if (!root.ok) {
        nivor::Notify("Error: the working folder " + m_strSlaveRoot + " could not be made:\n" + root.error,
                      nivor::NotifyIcon::None);
        DeleteSlaveFolders();
        return 0;
    }
    m_strSlavePrefix = nivor::JoinPath(m_strSlaveRoot, "~slave");
    const std::string dir = scenarioDir();
    const bool copyMet = !m_strMetDir.empty() && nivor::IsDirectory(m_strMetDir);
    // One list per worker: each copy adds to its own.
    std::vector<std::vector<std::string>> metLeftOut(static_cast<std::size_t>(std::max(m_nSlaves, 0)));
    // Each worker's copy is made by a worker of its own: the copies touch
    // only their own folder, and the run waits for the slowest, not the sum.
    // They are working copies, deleted at the run's end: none waits for the
    // disk. A copy cut short is never run on: that agent is not made.
    const std::vector<std::string> messages = nivor::TakeValues(nivor::RunCases<std::string>(
        static_cast<std::size_t>(m_nSlaves), m_nSlaves, [&](std::size_t i, int) {
            // The pool counts from 0 and the folders from 1, so item 0 makes "~slave1".
            // PrepareSlaveFolder takes the index from 0 again and adds the 1 itself.
            const int k = static_cast<int>(i) + 1;
            const std::string slave = m_strSlavePrefix + std::to_string(k);
            const std::string caseDir = CaseDir(k);
            std::string message;
            if (nivor::PathExists(caseDir)) {
                // A folder left from before that cleanup would not delete: never run cases on it.
                message = "Error: the working folder " + caseDir + " could not be made:\n" + caseDir + ": already exists";
            } else if (nivor::FileResult made = nivor::MakeDirectory(caseDir); !made.ok ||
                       !(made = copySlaveFiles(dir, caseDir, slave, copyMet ? &metLeftOut[i] : nullptr)).ok) {
                message = "Error: the working folder " + caseDir + " could not be made:\n" + made.error;
                // Removes the whole slave folder, not just the case directory, because the weather
                // copy lies beside the case directory.
                nivor::DeleteFolderTree(slave);
            } else {
                // The returned flag is not needed: a text left in the message is what counts as a
                // failure below.
                PrepareSlaveFolder(k - 1, &message);
            }
            return message;
        }));
    // Messages go out from the calling thread, the first worker's first.
    for (const std::string& message : messages) {
        // Just the first message is shown, as a full disk, for example, could give the same one
        // for each worker. Slave folders already made stay until DeleteSlaveFolders is called.
        if (!message.empty()) {
            nivor::Notify(message, nivor::NotifyIcon::None);
            return 0;
        }
    }
    // Told once: every agent's copy lacks the same entries.
    if (!metLeftOut.empty() && !metLeftOut.front().empty())
        nivor::Notify(nivor::MetLeftOutNote(m_strMetDir, metLeftOut.front()), nivor::NotifyIcon::Warning);
    return m_nSlaves;
}

// The scenario's files come first, then "DistInput" from the run folder, because the scenario's
// own still holds the last complete run. The weather goes to the slave folder, one level above the
// case directory. The first copy that fails ends the sequence and its error is returned.
nivor::FileResult CDistInputRunner::copySlaveFiles(const std::string& dir, const std::string& caseDir,
                                                   const std::string& slave, std::vector<std::string>* metLeftOut) const
{
    nivor::FileResult r = nivor::CopyScenarioFiles(dir, caseDir, nivor::FileSync::NoSync);
    if (r.ok)
        r = nivor::CopyDistInputDir(runDir(), caseDir, nivor::FileSync::NoSync);
    if (r.ok && metLeftOut)
        r = nivor::CopyMetToSlave(m_strMetDir, slave, *metLeftOut);
    return r;
}

// Points the copied input files at the slave folder instead of the project folder. The result
// speaks for ipnames.dat alone; the other retargeting does not affect it.
bool CDistInputRunner::PrepareSlaveFolder(int index, std::string* message)
{
    const std::string slave = m_strSlavePrefix + std::to_string(index + 1);
    const std::string caseDir = CaseDir(index + 1);
    const bool ipnames =
        nivor::RetargetSlaveIpnames(nivor::JoinPath(caseDir, "ipnames.dat"), m_strProjectDir, slave, message);
    nivor::RetargetSlaveQvxFiles(scenarioDir(), caseDir, m_strProjectDir);
    // The par2par files name their template and model file relative to the case directory,
    // where par2par runs, so they need no re-pointing.
    return ipnames;
}

// Runs case n from its parameter values to a checked engine pass. The case directory serves one
// case after another, so the caller must not run two cases in it at once, and must save the
// outputs before the next one starts. On failure the reason goes to the optional failure text.
bool CDistInputRunner::RunCase(const std::string& caseDir, int n, const std::function<void()>& tick,
                               std::string* failure)
{
    const CDistInputSettings& s = m_settings;
    const std::string caseDist = nivor::JoinPath(caseDir, "DistInput");
    // Returns false each time, so a step can record its reason and fail in one expression, as in
    // "r.ok || failed(r.error)".
    const auto failed = [&](const std::string& why) {
        if (failure)
            *failure = why;
        return false;
    };
    // One transformation: the case's value file into the par2par input (TEMPCHEK), then the
    // model files (par2par). Each output is removed first, so a step that fails leaves
    // nothing behind that an earlier case made; one that stays fails the case.
    auto remove = [&](const std::string& path) {
        const nivor::FileResult r = nivor::RemoveIfPresent(path);
        return r.ok || failed(r.error);
    };
    // For the layers of case 3, Input/layercase3.par is copied into the case's "DistInput",
    // TEMPCHEK fills par2par.tpl with its values to give par2par.in, and par2par turns that into
    // nivor.dat. TEMPCHEK runs inside "DistInput" with bare file names; par2par runs one level
    // higher, hence the "DistInput/" before its input, since that file's own paths start from the
    // case directory.
    auto transform = [&](const std::string& parFile, const std::string& p2pTemplate, const std::string& p2pInput,
                         const std::string& modelFile) {
        // The values come from the run folder, not from the slave's copy of it, and the name is
        // matched without regard to case, as the tools may write it differently on a
        // case-sensitive file system.
        const std::string source = nivor::FindPathNoCase(DistInputPath("Input/" + parFile));
        const std::string copy = nivor::JoinPath(caseDist, parFile);
        if (source.empty())
            return failed("its parameter values " + DistInputPath("Input/" + parFile) + " are missing");
        // Removed again within this case: nothing to keep after a crash.
        if (const nivor::FileResult r =
                nivor::CopyOneFile(source, copy, true, nivor::TargetName::Existing, nivor::FileSync::NoSync);
            !r.ok)
            return failed(r.error);
        std::string message;
        bool ok = remove(nivor::JoinPath(caseDist, p2pInput)) && remove(nivor::JoinPath(caseDir, modelFile));
        if (ok && (!runTool("\\pest\\TEMPCHEK", {p2pTemplate, p2pInput, parFile}, caseDist, tick, &message) ||
                   !runTool("\\pest\\par2par", {"DistInput/" + p2pInput}, caseDir, tick, &message)))
            ok = failed(message);
        // An exit code of 0 is not enough: the old model file was removed above, so its absence
        // now shows that par2par did not write a new one.
        if (ok && nivor::FindPathNoCase(nivor::JoinPath(caseDir, modelFile)).empty())
            ok = failed("par2par wrote no " + nivor::JoinPath(caseDir, modelFile));
        (void)nivor::RemoveIfPresent(copy); // the next case's copy replaces it
        return ok;
    };
    // The outputs of the slave's previous case must never pass for this one's.
    for (const char* output : {"COMP2EXP.OUT", "NIVOR.OUT", "OVERVIEW.OUT", "NIVOR2.LOG"})
        if (!remove(nivor::JoinPath(caseDir, output)))
            return false;
    if (s.bVaryLayers || s.bCustomDistribution) {
        if (!transform("layercase" + std::to_string(n) + ".par", "par2par.tpl", "par2par.in", "nivor.dat"))
            return false;
        // Sampled values can each lie in range and still combine to an unusable soil. Checking
        // before the engine starts fails the case with a clear reason.
        if (!CheckHydraulicProperties(caseDir))
            return failed("a bubbling pressure of its soil layers in nivor.dat is above 200 or no number");
    }
    // Group g must be the same group that was sampled as number g + 1, so m_groups has to stay
    // unchanged between the sampling and the last case. Each group rewrites its own crop file.
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const std::string k = std::to_string(g + 1);
        if (!transform("cul" + k + "case" + std::to_string(n) + ".par", "p2pcul" + k + ".tpl", "p2pcul" + k + ".in",
                       m_groups[g].file))
            return false;
    }
    nivor::ProcessSpec engine;
    engine.program = nivor::ProgramPath(m_strExecutableDir, "DIRIRirudazu.exe");
    engine.workDir = caseDir;
    engine.runFolder = m_strScenarioDir;
    engine.out = nivor::StreamTarget::File;
    engine.outFile = "NIVOR2.LOG";
    engine.err = nivor::StreamTarget::Stdout;
    // Both output streams of the engine go to the log in the case directory, which is read back
    // below through kEngineLog; the two names have to agree.
    const nivor::RunResult run = nivor::RunAndWait(engine, -1, tick, m_stop);
    if (!run.started) {
        // No log of an engine that never ran.
        (void)nivor::RemoveIfPresent(nivor::JoinPath(caseDir, nivor::kEngineLog));
        return failed(run.message);
    }
    // Tested before the engine's pass is judged, so that an engine ended by a cancel is not
    // reported as one that failed by itself.
    if (run.cancelled)
        return failed("the run was cancelled");
    // The verdict rests on the exit status together with the log and the case directory, not on
    // the exit code alone.
    const nivor::EnginePassCheck pass = nivor::CheckEnginePass(
        caseDir, engine.program, run.status, nivor::ReadEngineLog(nivor::JoinPath(caseDir, nivor::kEngineLog)));
    return pass.complete || failed(pass.problem);
}

// A file that is missing or cannot be read gives false, the same as a value out of bounds.
bool CDistInputRunner::CheckHydraulicProperties(const std::string& caseDir) const
{
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(caseDir, "nivor.dat"));
    std::vector<std::string> lines;
    return !path.empty() && nivor::ReadTextLines(path, lines).ok && HydraulicPropertiesInBounds(lines);
}

// Judges by the log alone, without the exit status that RunCase also takes into account.
bool CDistInputRunner::CheckRunLog(const std::string& caseDir) const
{
    return nivor::EngineEndedNormally(nivor::ReadEngineLog(nivor::JoinPath(caseDir, nivor::kEngineLog)));
}

// Case 12 saves its COMP2EXP.OUT as Output/comp2exp12.OUT in the run folder's "DistInput". The
// number keeps the files of workers that save at the same time apart, provided each case runs
// once.
bool CDistInputRunner::SaveCaseOutputs(const std::string& caseDir, int n) const
{
    const std::string number = std::to_string(n);
    const std::pair<const char*, std::string> copies[] = {{"COMP2EXP.OUT", "Output/comp2exp" + number + ".OUT"},
                                                          {"NIVOR.OUT", "NIVOROut/NIVOR" + number + ".OUT"},
                                                          {"OVERVIEW.OUT", "Overview/OVERVIEW" + number + ".OUT"}};
    // Kept only for the tables unless the user keeps them: then no wait for the disk.
    const nivor::FileSync sync = m_settings.bSaveCaseOutputs ? nivor::FileSync::Durable : nivor::FileSync::NoSync;
    // The first output that is missing or cannot be copied ends the loop with false, and copies
    // made before it stay.
    for (const auto& [from, to] : copies) {
        const std::string source = nivor::FindPathNoCase(nivor::JoinPath(caseDir, from));
        if (source.empty() ||
            !nivor::CopyOneFile(source, DistInputPath(to), true, nivor::TargetName::Existing, sync).ok)
            return false;
    }
    return true;
}

// The mark is released after the tree is deleted, so that another run does not take a half-deleted
// folder for one left by a killed run. PrepareSlaveFolders also calls this when the root or its
// mark could not be made, so it has to work without either.
void CDistInputRunner::DeleteSlaveFolders()
{
    nivor::DeleteSlaveTree(m_strSlaveRoot);
    m_slaveMark.Release();
}
