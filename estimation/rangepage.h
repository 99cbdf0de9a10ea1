#ifndef ESTIMATION_RANGEPAGE_H
#define ESTIMATION_RANGEPAGE_H

// The base of the data-entry pages that edit search ranges (soil, water
// capacity, water movement, pesticides, nutrients): a table of ranges laid out
// as sections of rows (label, then minimum / initial / maximum per range),
// loaded from the settings with the zeroing of missing values, shown with six
// significant digits, generated, checked on OK and stored, clearing the run
// steps when anything changed. A page adds its own controls and options.

#include "estimation/rangetable.h"
#include "platform/propertypage.h"

#include <string>
#include <vector>

struct ScenarioRecords;

struct RangeSection {
    std::string title;
    std::vector<ControlSpec> header;    // Fit boxes and the like, before the rows
    std::vector<std::string> headings;  // column headings; empty: none
    struct Row {
        std::string label;
        std::vector<size_t> entries;    // indexes into the table
        int fitId = 0;                  // a Fit box at the end of the row
    };
    std::vector<Row> rows;
    bool hidden = false;                // every control hidden and disabled
    bool besidePrevious = false;        // right of the section before it, not below
};

class CRangePage : public CPropertyPage {
    Q_OBJECT
public:
    // `records`: the sheet's records, whose calibration settings the page edits.
    CRangePage(ScenarioRecords& records, int idd, const std::string& caption, RangeTable table);

    // Brings the page in line with the settings (nothing before OnInitDialog).
    virtual void LoadFromSettings();
    virtual void ShowValues();
    void OnGenerateMinMax();
    // On OK: true when the user chose Cancel in a range message.
    virtual bool CheckRanges();
    bool OnApply() override;
    bool OnInitDialog() override;

    const RangeTable& Table() const { return m_table; }
    RangeTable& Table() { return m_table; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Builds the template: the sections, then the page's own controls.
    void BuildTemplate(const std::vector<RangeSection>& sections, const std::vector<ControlSpec>& extras);
    // The page's options: read from the controls, compared and stored.
    virtual void ReadOptions() {}
    virtual bool OptionsDiffer() const { return false; }
    virtual void StoreOptions() {}
    virtual void ShowOptions() {}
    virtual void AfterGenerate() {}
    // The validation of a bound just read (the base has none).
    virtual void ValidateEntry(CDataExchange*, size_t /*entry*/, double /*value*/) {}
    virtual std::string InitialText(size_t entry) const;
    void ReadFitBoxes();
    void ShowFitBoxes();
    // The minimum and maximum edits of the entry read-only (or not).
    void LockEntry(size_t entry, bool locked);

    ScenarioRecords& m_records;
    RangeTable m_table;
    bool m_initialised = false;
};

bool AskRangeCancel(QWidget* owner, const std::string& text);

#endif
