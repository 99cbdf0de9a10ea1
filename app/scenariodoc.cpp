/*
 * Keeps the title in the window's widget itself, so without a view setting it does nothing and
 * reading it gives an empty string; when the last scenario frame is gone, the chart windows are
 * closed.
 */
#include "app/scenariodoc.h"

#include "app/chartwindows.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"

#include <QWidget>

bool CScenarioDoc::OnNewDocument()
{
    SetTitle("Scenario");
    return true;
}

void CScenarioDoc::SetTitle(const std::string& title)
{
    if (m_pView)
        m_pView->setWindowTitle(QString::fromStdString(title));
}

std::string CScenarioDoc::GetTitle() const
{
    return m_pView ? m_pView->windowTitle().toStdString() : std::string();
}

void CScenarioDoc::OnChangedViewList()
{
    if (!theApp.GetScenarioTemplate()->GetFirstFrame())
        CloseAllChartWindows();
}

std::string ScenarioWindowTitle(const std::string& scenarioName) { return "Scenario-> " + scenarioName; }
