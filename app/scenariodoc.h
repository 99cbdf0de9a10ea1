#ifndef APP_SCENARIODOC_H
#define APP_SCENARIODOC_H

// The scenario window's document: it holds no data (the window's Scenario
// holds the folder and its records); it names the window and keeps chart
// windows from outliving the scenario window.

#include <string>

class QWidget;

class CScenarioDoc {
public:
    explicit CScenarioDoc(QWidget* view) : m_pView(view) {}

    // Titles the window "Scenario".
    bool OnNewDocument();
    void SetTitle(const std::string& title);
    std::string GetTitle() const;

    // The window list changed: without a scenario window, chart windows close.
    static void OnChangedViewList();

private:
    QWidget* m_pView;
};

// "Scenario-> " + name.
std::string ScenarioWindowTitle(const std::string& scenarioName);

#endif
