/*
 * Every page works from a single read of the scenario's data file, and the text that the pages
 * would write serves as the measure of change. AddPages gives the pages their data, OnInitDialog
 * shows each one so that it loads and then stores the composed text, and OnOK composes again and
 * compares. If the texts differ, OnOK goes through the date check, the error question and the
 * unread-file question before WriteExpData. Each of these steps can return early, which leaves the
 * sheet open with its edits.
 */
#include "observed/expdatasheet.h"

#include "observed/expdatawriter.h"
#include "observed/measurementsection.h"
#include "platform/prompter.h"
#include "platform/unreadprompt.h"
#include "shared/cmastero.h"
#include "shared/strformat.h"

#include <sstream>

namespace observed {

// The file is read in the initializer list because AddPages hands the pages the address of
// m_read.data. Only a pointer to the records is kept, so they must outlive the sheet.
ExpDataSheet::ExpDataSheet(const std::string& folder, ScenarioRecords& records, const std::string& caption,
                           QWidget* parent, int firstPage)
    : CPropertySheet(caption, parent, firstPage), m_folder(folder), m_records(&records),
      m_read(ReadExpDataToEdit(folder))
{
    AddPages();
}

void ExpDataSheet::AddPages()
{
    // This order sets the order of the tabs after the horizon page, and also which page
    // RowWithoutFullDate names first when several have incomplete dates.
    m_measurementPages = {&m_soilWatCon, &m_soilResidue, &m_no3,       &m_nh4,         &m_soilPest,
                          &m_soilTemp,   &m_soilOM,      &m_soilPressure, &m_yield,    &m_biomass,
                          &m_belowGndBiom, &m_plantNUp,  &m_bgndNUp,   &m_grainNUp,    &m_tileFlow,
                          &m_watTable,   &m_runoff,      &m_pltHeight, &m_et,          &m_lai,
                          &m_soilN2O,    &m_soilNxO,     &m_soilCH4,   &m_phenology,   &m_soilON};
    // The horizon page takes the site record instead of m_read.data. It joins m_pageValues, so the
    // order checker and the error check cover it, but not m_measurementPages, so the date check
    // and PageOfSection pass it by.
    AddPage(&m_horizonOut);
    m_horizonOut.SetFolder(m_folder);
    m_horizonOut.SetSite(&m_records->masterp);
    m_pageValues.push_back(&m_horizonOut);
    for (CExpDataPage* page : m_measurementPages) {
        AddPage(page);
        page->SetFolder(m_folder);
        page->SetData(&m_read.data);
        m_pageValues.push_back(page);
    }
    SetActivePage(0);
    for (ExpData_CommonValues* values : m_pageValues)
        values->SetOrderChecker(&m_orderCheck);
}

bool ExpDataSheet::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();
    // Every page loads when first shown; all must hold their data before OK.
    for (int i = 1; i < GetPageCount(); ++i)
        SetActivePage(i);
    SetActivePage(0);
    // Must come after the loop: a page not yet loaded would be missing from the reference text,
    // and OK would then see a change where the user made none.
    m_opened = ComposedText();
    ShowUnreadOnOpen(this, m_read.unread, false);
    return result;
}

ExpDataWriteInput ExpDataSheet::WriteInput()
{
    ExpDataWriteInput in;
    in.depths = m_horizonOut.OutputDepths();
    in.scenarioDir = m_folder;
    for (int i = 0; i < kLayerTokenCount; ++i)
        in.layer[i] = PageOfSection(kLayerPart, i);
    for (int i = 0; i < kDailyTokenCount; ++i)
        in.daily[i] = PageOfSection(kDailyPart, i);
    return in;
}

std::string ExpDataSheet::ComposedText()
{
    CMastero scratch = m_records->mastero; // the outputs are registered only when the file is written
    return ComposeExpData(WriteInput(), scratch).text;
}

std::string ExpDataSheet::RowWithoutFullDate() const
{
    // A row number of 0 means that the page has no such row.
    for (const CExpDataPage* page : m_measurementPages)
        if (const int row = FirstRowWithoutFullDate(page->Spec(), page->Rows()))
            return nivor::Trim(page->Spec().tabCaption) + ", row " + std::to_string(row) +
                   ": the day, month and year must all be given; a date column never holds -99.";
    return {};
}

CExpDataPage* ExpDataSheet::PageOfSection(int part, int flagIndex)
{
    for (CExpDataPage* page : m_measurementPages)
        if (page->OwnsSection(part, flagIndex))
            return page;
    return nullptr;
}

void ExpDataSheet::OnOK()
{
    // Compared before any check, so errors that were already in the file don't keep an unchanged
    // sheet from closing.
    if (ComposedText() == m_opened) {
        EndDialog(IDOK); // nothing changed: the files stay as they are
        return;
    }
    if (const std::string problem = RowWithoutFullDate(); !problem.empty()) {
        NivorMessageBox(this, problem, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool errors = false;
    // The loop doesn't stop at the first page with errors, so each page gives its warnings before
    // the single question below.
    for (ExpData_CommonValues* values : m_pageValues) {
        values->WarnDataErrors();
        errors = values->HasErrors() || errors;
    }
    // Yes saves the data with its errors over the files: its button says
    // so, and Escape, the close and Enter go back to the sheet.
    if (errors && AskBeforeDestroying(this,
                                      "Errors in the data are present.\nUnexpected behavior can occur with errors in "
                                      "the data.\nContinue with exit?",
                                      "NIVOR2", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDYES, "Save with Errors",
                                      {{IDNO, "Go Back"}}) != IDYES)
        return;
    if (AskBeforeSideFileSave(this, m_read.unread, true) == SaveStep::StayOpen)
        return;
    if (!WriteExpData())
        return;
    EndDialog(IDOK);
}

bool ExpDataSheet::WriteExpData()
{
    // The record takes the outputs only with the files that name them.
    CMastero outputs = m_records->mastero;
    const ExpDataComposed composed = ComposeExpData(WriteInput(), outputs);
    const ExpDataSaveResult saved = SaveExpData(m_folder, composed, outputs);
    if (!saved.ok) {
        NivorMessageBox(this, saved.message, "NIVOR2", MB_OK | MB_ICONERROR);
        return false;
    }
    m_records->mastero = outputs;
    return true;
}

} // namespace observed
