#ifndef DISTINPUT_DISTINPUTRUNNER_H
#define DISTINPUT_DISTINPUTRUNNER_H

// The engine room of a distributed-input run: the sampling input files for RUNLHS and their
// conversion by LHS2PEST into one parameter value file per case and group, the slave folders
// (one copy of the scenario per parallel worker below the project folder, its paths re-pointed
// into the copy), one case (TEMPCHEK and par2par turn its values into model input, then the
// engine runs with its output in "NIVOR2.LOG"), the judgement of a case and the copies of its
// outputs. Plain C++: programs start by argument vector with their folder explicit, messages go
// through nivor::Notify; RunCase, CheckRunLog and SaveCaseOutputs may run on several threads at
// once, each in its own slave folder.

#include "distinput/cultivargroups.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/runmark.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CDistInputRunner {
public:
    // The settings and the site record of the run are read where they are, for as long as the
    // runner lives.
    CDistInputRunner(const CDistInputSettings& settings, const CMasterp& site) : m_settings(settings), m_site(site) {}

    int m_nSlaves = 0;
    std::string m_strSlavePrefix;   // root + "/~slave"; slave k is the prefix and k
    std::string m_strSlaveRoot;     // this run's own folder below "<project>/NIVOR2_slaves"
    nivor::HeldRunMark m_slaveMark;     // held on m_strSlaveRoot while its copies are in use
    std::string m_strDistribution;  // "NORMAL-B" or "LOGNORMAL-B"
    // The scenario being run: its folder and its name, which names the case directory in each
    // slave folder and titles the sampling files; the project folder the slave folders go
    // below and the weather folder each gets a copy of. Set by the run that owns the runner.
    std::string m_strScenarioDir;
    // The folder that holds the run's "DistInput" and where the sampling programs run ("" = the
    // scenario folder): a run builds its results apart from the last complete ones.
    std::string m_strRunDir;
    std::string m_strExecutableDir; // the installation's program folder
    std::string m_strScenarioName;
    std::string m_strProjectDir;
    std::string m_strMetDir;
    // The cultivar groups of the last sampling; group k (from 1) owns "cul<k>case<n>.par".
    std::vector<DistCultivarGroup> m_groups;

    // Set while a cancellable run lasts: once it is true, every program a case is waiting for
    // is terminated, so the workers end their cases at once. Null: programs run to their end.
    const std::atomic<bool>* m_stop = nullptr;

    // Number of processors to share out; 0 asks the system (tests and the benchmark set it).
    void SetProcessorCount(int processors) { m_nProcessors = processors; }

    // Writes the sampling files, runs RUNLHS and LHS2PEST per cultivar group and for the layers,
    // removes RUNLHS's work files. False (message shown) when a file cannot be written, a range
    // is refused or a program fails.
    bool RunLhsSampling();
    bool WriteCultivarSamplingFiles();
    bool WriteLayerSamplingFiles();

    // The texts of the sampling files (for the writers and the tests): header of name
    // "cul<k>" or "layers", then the parameter lines; names receives the name file.
    std::string SamplingHeader(const std::string& name) const;
    // The lines of one cultivar group / of the layers; false with `error` naming the parameter
    // whose range is refused.
    bool CultivarParameterLines(const DistCultivarGroup& group, std::string& sampling, std::string& names,
                                std::string& error) const;
    bool LayerParameterLines(std::string& sampling, std::string& names, std::string& error) const;

    // The run's "DistInput" folder and files below it.
    std::string DistInputPath(const std::string& relative) const;

    // Slave folders for m_nSlaves workers; 0 (message shown) when one cannot be prepared.
    int PrepareSlaveFolders();
    bool PrepareSlaveFolder(int index, std::string* message = nullptr);
    // The case directory of slave folder k (from 1).
    std::string CaseDir(int slave) const;

    // Case n in case directory `caseDir`: false when its inputs could not be made (a missing
    // parameter file, a failed TEMPCHEK or par2par, hydraulic input out of bounds) or the
    // engine's run was not complete (shared/enginepass.h), with why in `failure` (no full
    // stop). The engine's log stays in the case directory as "NIVOR2.LOG" until the slave's next
    // case: only a case whose engine started has one. `tick` is called while a program runs.
    bool RunCase(const std::string& caseDir, int caseNumber, const std::function<void()>& tick = {},
                 std::string* failure = nullptr);
    bool CheckHydraulicProperties(const std::string& caseDir) const;
    bool CheckRunLog(const std::string& caseDir) const;
    // Into the run's "DistInput".
    bool SaveCaseOutputs(const std::string& caseDir, int caseNumber) const;
    void DeleteSlaveFolders();

private:
    std::string scenarioDir() const;
    std::string runDir() const;
    bool runTool(const std::string& tool, const std::vector<std::string>& args, const std::string& folder,
                 const std::function<void()>& tick, std::string* message) const;
    bool writeSamplingFiles(const std::string& name, const std::string& lines, const std::string& names) const;
    // The scenario's files, the run's DistInput templates and (with metLeftOut) the weather folder
    // into one slave folder, the weather folder's entries that are not plain files left out and
    // added to metLeftOut; the first failure, with its path and reason.
    nivor::FileResult copySlaveFiles(const std::string& dir, const std::string& caseDir, const std::string& slave,
                                     std::vector<std::string>* metLeftOut) const;
    const CDistInputSettings& m_settings;
    const CMasterp& m_site;
    int m_nProcessors = 0;
};

#endif
