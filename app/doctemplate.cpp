/*
 * Opens, lists and closes the windows of one kind. A factory makes the view, the main frame wraps
 * it in a child frame, and the frame is remembered through a guarded pointer that turns null when
 * the frame is destroyed. The lookups and CloseAllDocuments all go through GetFrames, which first
 * drops the entries that are gone.
 */
#include "app/doctemplate.h"

#include "app/childframe.h"
#include "app/mainframe.h"
#include "resources/nivorresources.h"

#include <QWidget>

#include <algorithm>

CDocTemplate::CDocTemplate(int resourceId) : m_nIDResource(resourceId) { SetViewFactory(nullptr); }

std::string CDocTemplate::GetDocString(int index) const
{
    return nivor::StringPart(NivorResources(), m_nIDResource, index);
}

void CDocTemplate::SetViewFactory(ViewFactory factory)
{
    if (factory) {
        m_factory = std::move(factory);
        return;
    }
    // An empty form until the kind's subsystem plugs in its view.
    m_factory = [](CDocTemplate& t, const std::string&) {
        auto* form = new QWidget;
        form->setMinimumSize(480, 320);
        form->setWindowTitle(QString::fromStdString(t.GetDocString(1)));
        return form;
    };
}

CChildFrame* CDocTemplate::OpenDocumentFile(const std::string& path)
{
    // The lambda can hold path by reference because the other overload calls it before returning.
    return OpenDocumentFile([this, &path] { return m_factory(*this, path); });
}

CChildFrame* CDocTemplate::OpenDocumentFile(const std::function<QWidget*()>& makeView)
{
    // Checked before makeView runs, so that no view is made without a frame to own it.
    if (!m_pMainFrame || !makeView)
        return nullptr;
    QWidget* view = makeView();
    if (!view)
        return nullptr;
    CChildFrame* frame = m_pMainFrame->AddChildFrame(this, view);
    m_frames.push_back(frame);
    return frame;
}

void CDocTemplate::CloseAllDocuments()
{
    // GetFrames returns a copy, so the loop does not depend on m_frames while frames close.
    for (CChildFrame* f : GetFrames())
        f->ForceClose();
}

// Also prunes m_frames, which is why that member is mutable. A frame that is closing counts as
// gone although its object still exists.
std::vector<CChildFrame*> CDocTemplate::GetFrames() const
{
    std::vector<CChildFrame*> frames;
    m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end(),
                                  [](const QPointer<CChildFrame>& p) { return p.isNull() || p->IsClosing(); }),
                   m_frames.end());
    for (const auto& p : m_frames)
        frames.push_back(p.data());
    return frames;
}

CChildFrame* CDocTemplate::GetFirstFrame() const
{
    auto frames = GetFrames();
    return frames.empty() ? nullptr : frames.front();
}

QWidget* CDocTemplate::GetFirstView() const
{
    CChildFrame* f = GetFirstFrame();
    return f ? f->GetActiveView() : nullptr;
}
