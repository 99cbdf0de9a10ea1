#ifndef APP_DOCTEMPLATE_H
#define APP_DOCTEMPLATE_H

// A window kind of the workbench: the project window (129, one), the
// scenario window (130, at most one) and chart windows (101, any number).
// Each window is an MDI child frame holding one view; the kind's resource
// id names its menu, toolbar and string-table entry. The subsystem that
// owns the view plugs it in:
//
//   theApp.GetScenarioTemplate()->SetViewFactory(
//       [](CDocTemplate&, const std::string& folder) { return new CScenarioView(folder); });
//   CChildFrame* frame = theApp.GetScenarioTemplate()->OpenDocumentFile(scenarioDir);
//
// A view that derives from CCmdTarget receives commands first and is asked
// (CanCloseFrame) before its frame closes. Windows open and close only
// through their kind.

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class CChildFrame;
class CMainFrame;
class QWidget;

class CDocTemplate {
public:
    // `path` is what the window opens (the scenario window: its scenario
    // folder), as OpenDocumentFile was given it.
    using ViewFactory = std::function<QWidget*(CDocTemplate&, const std::string& path)>;

    explicit CDocTemplate(int resourceId);

    int GetResourceId() const { return m_nIDResource; }
    // Part `index` of the kind's string-table entry (1 = document name).
    std::string GetDocString(int index) const;

    // The view of each new window; null puts back the default, an empty form.
    void SetViewFactory(ViewFactory factory);

    // The frame that new windows open in (set at start-up).
    void SetMainFrame(CMainFrame* frame) { m_pMainFrame = frame; }

    // Opens a new window of this kind on `path` and activates it; null
    // without a main frame or when the factory made no view.
    CChildFrame* OpenDocumentFile(const std::string& path = {});
    // The same with the view this one window shows (a chart's, made from
    // its own request).
    CChildFrame* OpenDocumentFile(const std::function<QWidget*()>& makeView);

    // Closes every window of this kind without asking its view.
    void CloseAllDocuments();

    // Open windows in the order they opened.
    std::vector<CChildFrame*> GetFrames() const;
    CChildFrame* GetFirstFrame() const;
    QWidget* GetFirstView() const;

private:
    int m_nIDResource;
    ViewFactory m_factory;
    CMainFrame* m_pMainFrame = nullptr;
    mutable std::vector<QPointer<CChildFrame>> m_frames;
};

#endif
