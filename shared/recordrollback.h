#ifndef SHARED_RECORDROLLBACK_H
#define SHARED_RECORDROLLBACK_H

// Keeps a copy of a process-wide record while a sheet edits it in place and
// puts the copy back unless the sheet commits: Cancel (after Apply too)
// leaves the record as it was loaded, so what a later run writes for the
// engine is what the scenario's files hold.
//
//   RecordRollback<CMasterp> site(g_masterp);
//   if (sheet.DoModal() == IDOK) { site.Commit(); SaveStore000(folder); }
//   // otherwise g_masterp is restored when `site` goes

#include <memory>

template <class Record>
class RecordRollback {
public:
    explicit RecordRollback(Record& rec) : m_rec(rec), m_saved(std::make_unique<Record>(rec)) {}
    ~RecordRollback() { Restore(); }
    RecordRollback(const RecordRollback&) = delete;
    RecordRollback& operator=(const RecordRollback&) = delete;

    // The edits stay; nothing is restored.
    void Commit() { m_saved.reset(); }
    // Puts the copy back now (once).
    void Restore()
    {
        if (m_saved)
            m_rec = *m_saved;
        m_saved.reset();
    }

private:
    Record& m_rec;
    std::unique_ptr<Record> m_saved; // on the heap: the management record is large
};

#endif
