/*
 * Offers the same bytes to each journal and record reader in turn. A reader may refuse them, which
 * is no fault; what it accepts must hold only names of the permitted form and must come back equal
 * after being written out and parsed again. The readers are independent, so one text may be
 * accepted by several, and the first broken rule ends the run. The run-file list is different: its
 * analysis line is resolved to a path, and that path is checked.
 */
#include "shared/fuzz/stepjournalfuzzharness.h"

#include "shared/paths.h"
#include "shared/runfilelist.h"
#include "shared/runfolder.h"
#include "shared/stepjournal.h"

namespace nivor::fuzz {

std::string CheckStepJournals(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    NamesPresent present, presentAgain;
    if (ParseNamesPresent(text, present)) {
        for (const std::vector<std::string>* list : {&present.patterns, &present.names})
            for (const std::string& n : *list)
                if (!IsPlainName(n))
                    return "a record of names read names something other than a plain name";
        // Written out and read into a second object: a field that the writer drops or the reader
        // alters shows as a difference, and so does a written text that the reader refuses.
        if (!ParseNamesPresent(NamesPresentText(present), presentAgain) || !(presentAgain == present))
            return "a record of names read is not read back the same";
    }
    PublishJournal publish, publishAgain;
    if (ParsePublishJournal(text, publish)) {
        // The open follows these names from the project folder: plain ones only.
        for (const PublishTarget& t : publish.targets)
            for (const std::vector<std::string>* comps : {&t.into, &t.from})
                for (const std::string& c : *comps)
                    if (!IsPlainName(c))
                        return "a publish read names a folder other than by plain names";
        // Targets are numbered from 1, so with two targets 1 and 2 are valid and 0 and 3 are not.
        // The destination is checked only for "put".
        for (const PublishEntry& e : publish.entries)
            if (!IsPlainName(e.name) || (e.op == "put" && !IsPlainName(e.dest)) || e.target < 1 ||
                e.target > publish.targets.size())
                return "a publish read names something other than a plain name of its folders";
        if (!ParsePublishJournal(PublishJournalText(publish), publishAgain) || !(publishAgain == publish))
            return "a publish read is not read back the same";
    }
    std::vector<PublishedFile> published, publishedAgain;
    if (ParsePublishedRecord(text, published)) {
        for (const PublishedFile& f : published)
            if (!IsPlainName(f.name))
                return "a record of published files names something other than a plain name";
        if (!ParsePublishedRecord(PublishedRecordText(published), publishedAgain) || !(publishedAgain == published))
            return "a record of published files is not read back the same";
    }
    RunMark mark, markAgain;
    if (ParseRunMark(text, mark)) {
        // The identity has its own form, tested by IsScenarioId and not by the rule for plain
        // names.
        if (!IsPlainName(mark.scenario) || !IsScenarioId(mark.id))
            return "a run's mark read names something other than a plain name and an identity";
        if (!ParseRunMark(RunMarkText(mark), markAgain) || !(markAgain == mark))
            return "a run's mark read is not read back the same";
    }
    std::string id, idAgain;
    // Only the identity is compared, not the text: two texts may differ and still give the same
    // one.
    if (ParseScenarioId(text, id) && (!ParseScenarioId(ScenarioIdText(id), idAgain) || idAgain != id))
        return "a scenario's identity read is not read back the same";
    // A run-file list's analysis line, as the open reads it for a found
    // publish: one line of the text, read to a resolved path below nothing
    // but what it names.
    if (const std::vector<std::string> lines = SplitLines(text); lines.size() >= kRunFileListAnalysisLine) {
        const std::string path = RunFileListPath(lines[kRunFileListAnalysisLine - 1], "/project/Field");
        if (path.find('\n') != std::string::npos)
            return "an analysis file read from a run-file list spans lines";
        // An empty path is a permitted answer. Any other must start at the root with its dots
        // resolved: "/project/../x" is caught by the search for "/../", while "/project/.." has no
        // slash after the dots and is caught by its last name.
        if (!path.empty() && (path.front() != '/' || path.find("/./") != std::string::npos ||
                              path.find("/../") != std::string::npos || PathName(path) == "." ||
                              PathName(path) == ".."))
            return "an analysis file read from a run-file list keeps a \".\" or \"..\" or is not whole";
        // The project folder named here is taken not to exist, so no analysis folder may be found,
        // whatever the text says.
        if (!RunFileListAnalysisFolder(text, "/project/Field", "/project").empty())
            return "a run-file list names an analysis folder of a project that does not exist";
    }
    StepJournal journal, again;
    // This reader comes last, so a refusal here ends the whole run without a problem.
    if (!ParseStepJournal(text, journal))
        return "";
    // What the open acts on is plain names only, whatever the bytes were.
    for (const StepEntry& e : journal.entries)
        if (!IsPlainName(e.name) || (!e.other.empty() && !IsPlainName(e.other)))
            return "a journal read names something other than a plain name";
    // Target and aside may be empty too, which is let through before the name test.
    if ((!journal.target.empty() && !IsPlainName(journal.target)) ||
        (!journal.aside.empty() && !IsPlainName(journal.aside)))
        return "a journal read names a folder other than by a plain name";
    if (!ParseStepJournal(StepJournalText(journal), again) || !(again == journal))
        return "a journal read is not read back the same";
    return "";
}

} // namespace nivor::fuzz
