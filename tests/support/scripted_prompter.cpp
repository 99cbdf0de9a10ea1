/*
 * Stands in for the program's prompter while a test runs. The expect calls fill one queue per kind
 * of request, and a request takes its answer from the front of its queue; order is therefore kept
 * within a kind, not between kinds. Boxes, choosers, popups and viewer calls are recorded before
 * the queue is looked at, so unexpected ones can be read back too. A request that finds its queue
 * empty fails the test and gets a harmless refusal, so the code under test runs on. StrictPrompter
 * keeps no queue and treats every request that way.
 */
#include "scripted_prompter.h"

#include "platform/desktopopener.h"
#include "platform/openboxes.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPrinter>
#include <QTimer>

// The previous prompter is held as a plain pointer and put back by the destructor, so it must
// outlive this one, and nested scripts must end in the reverse order of their making.
ScriptedPrompter::ScriptedPrompter() : m_previous(SetPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    SetPrompter(m_previous);
    for (const MessageAnswer& a : m_messageAnswers)
        ADD_FAILURE() << "expected message box did not appear: \"" << a.textContains << "\"";
    if (!m_fileAnswers.empty())
        ADD_FAILURE() << m_fileAnswers.size() << " expected file chooser(s) did not appear";
    if (!m_folderAnswers.empty())
        ADD_FAILURE() << m_folderAnswers.size() << " expected folder chooser(s) did not appear";
    if (!m_popupAnswers.empty())
        ADD_FAILURE() << m_popupAnswers.size() << " expected popup menu(s) did not appear";
    if (!m_viewerAnswers.empty())
        ADD_FAILURE() << m_viewerAnswers.size() << " expected viewer call(s) did not happen";
    if (!m_printerAnswers.empty())
        ADD_FAILURE() << m_printerAnswers.size() << " expected print dialog(s) did not appear";
}

ScriptedPrompter& ScriptedPrompter::expectMessage(int answer, const std::string& textContains)
{
    m_messageAnswers.push_back({answer, textContains});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectMessageWhileOpen(int answer, const std::string& textContains,
                                                           std::function<void()> whileOpen)
{
    m_messageAnswers.push_back({answer, textContains, std::move(whileOpen)});
    return *this;
}

int ScriptedPrompter::holdOpen(const MessageRequest& r, const MessageAnswer& a)
{
    // As the program's box: on the asking code's stack, a child of the
    // window it is over, in a loop of its own.
    QDialog box(BoxParent(r.owner));
    // Its own record: whileOpen may ask for messages of its own.
    const std::size_t record = m_messages.size() - 1;
    // The callback lets the box be ended from outside. reject() leaves exec() just as done() does,
    // so ClosedByWindow() is what tells the two endings apart afterwards.
    OpenBox open(&box, r.owner, [&box] { box.reject(); });
    // The zero timer fires only once exec() runs its loop, which is how whileOpen comes to run
    // with the box open. The captured locals outlive the call because exec() holds this stack
    // frame.
    QTimer::singleShot(0, &box, [&box, &open, &a] {
        a.whileOpen();
        if (!open.ClosedByWindow())
            box.done(1);
    });
    box.exec();
    if (!open.ClosedByWindow())
        return answerTo(r, a.answer);
    // Reached by index because messages asked for by whileOpen may have grown m_messages and moved
    // its elements.
    m_messages[record].closedByWindow = true;
    return ClosingAnswer(r);
}

// Turns the negative codes queued by expectEnter, expectEscape and expectClose into the button
// this request gives for them, so a script need not know the box's style. Other answers pass
// unchanged: IDYES stays IDYES, even if the box has no such button.
int ScriptedPrompter::answerTo(const MessageRequest& r, int answer)
{
    switch (answer) {
    case kEnter: return DefaultAnswer(r);
    case kEscape:
    case kClose: return ClosingAnswer(r);
    default: return answer;
    }
}

ScriptedPrompter& ScriptedPrompter::expectEnter(const std::string& textContains)
{
    m_messageAnswers.push_back({kEnter, textContains});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectEscape(const std::string& textContains)
{
    m_messageAnswers.push_back({kEscape, textContains});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectClose(const std::string& textContains)
{
    m_messageAnswers.push_back({kClose, textContains});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectDesktopViewer()
{
    // Shares the queue of expectViewer, whose bool is stored as 0 or 1 and so cannot be mistaken
    // for kDesktop (-1). The two calls keep their order relative to each other.
    m_viewerAnswers.push_back(kDesktop);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFiles(std::vector<std::string> paths)
{
    m_fileAnswers.push_back(std::move(paths));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFolder(const std::string& folder)
{
    m_folderAnswers.push_back(folder);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPopup(int command)
{
    m_popupAnswers.push_back(command);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectViewer(bool opens)
{
    m_viewerAnswers.push_back(opens);
    return *this;
}

int ScriptedPrompter::messageBox(const MessageRequest& r)
{
    // Must come before holdOpen, which takes the last record as its own.
    m_messages.push_back({r.text, r.caption, r.style, ButtonsShown(r), r.destroys, DefaultAnswer(r), ClosingAnswer(r)});
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box [" << r.caption << "]: " << r.text;
        // A box with OK alone is answered OK; the others are turned down with IDCANCEL.
        return r.buttons() == MB_OK ? IDOK : IDCANCEL;
    }
    // Copied and popped before use: whileOpen may raise further boxes, which must find the next
    // answer at the front, and a reference would not survive the pop.
    MessageAnswer a = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    // A wrong text fails the test but still uses up the answer, so later boxes stay in step with
    // the script.
    if (!a.textContains.empty() && r.text.find(a.textContains) == std::string::npos)
        ADD_FAILURE() << "message box \"" << r.text << "\" does not contain \"" << a.textContains << "\"";
    if (a.whileOpen)
        return holdOpen(r, a);
    return answerTo(r, a.answer);
}

std::vector<std::string> ScriptedPrompter::chooseFiles(const FileRequest& r)
{
    m_fileRequests.push_back(r);
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file chooser: " << r.title;
        // The same empty list that a scripted cancel gives, so the caller sees a cancelled
        // chooser.
        return {};
    }
    auto a = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return a;
}

std::string ScriptedPrompter::chooseFolder(const FolderRequest& r)
{
    m_folderRequests.push_back(r);
    if (m_folderAnswers.empty()) {
        ADD_FAILURE() << "unexpected folder chooser: " << r.title;
        return {};
    }
    auto a = m_folderAnswers.front();
    m_folderAnswers.pop_front();
    return a;
}

int ScriptedPrompter::popupMenu(const PopupRequest& r)
{
    m_popupRequests.push_back(r);
    if (m_popupAnswers.empty()) {
        ADD_FAILURE() << "unexpected popup menu " << r.menuId;
        return 0;
    }
    int a = m_popupAnswers.front();
    m_popupAnswers.pop_front();
    return a;
}

bool ScriptedPrompter::openInViewer(const ViewerRequest& r)
{
    const std::string& path = r.path;
    m_viewed.push_back(path);
    if (m_viewerAnswers.empty()) {
        ADD_FAILURE() << "unexpected viewer call: " << path;
        return false;
    }
    const int a = m_viewerAnswers.front();
    m_viewerAnswers.pop_front();
    // kDesktop passes the request on to the desktop opener and returns its result; 0 and 1 become
    // false and true with nothing opened.
    return a == kDesktop ? OpenInDesktopViewer(r) : a != 0;
}

ScriptedPrompter& ScriptedPrompter::expectPrinter(const std::string& pdfPath)
{
    m_printerAnswers.push_back(pdfPath);
    return *this;
}

// Shows no dialog but sets the printer up as an accepted one would, with a PDF file as its target.
// Unlike the other requests, this one leaves no record to read back.
bool ScriptedPrompter::choosePrinter(QPrinter& printer, QWidget*)
{
    if (m_printerAnswers.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    const std::string pdf = m_printerAnswers.front();
    m_printerAnswers.pop_front();
    // A scripted cancel uses up its answer and leaves the printer as it was.
    if (pdf.empty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
}

bool StrictPrompter::choosePrinter(QPrinter&, QWidget*)
{
    ADD_FAILURE() << "unexpected print dialog";
    return false;
}

int StrictPrompter::messageBox(const MessageRequest& r)
{
    ADD_FAILURE() << "unexpected message box [" << r.caption << "]: " << r.text;
    return r.buttons() == MB_OK ? IDOK : IDCANCEL;
}

std::vector<std::string> StrictPrompter::chooseFiles(const FileRequest& r)
{
    ADD_FAILURE() << "unexpected file chooser: " << r.title;
    return {};
}

std::string StrictPrompter::chooseFolder(const FolderRequest& r)
{
    ADD_FAILURE() << "unexpected folder chooser: " << r.title;
    return {};
}

int StrictPrompter::popupMenu(const PopupRequest& r)
{
    ADD_FAILURE() << "unexpected popup menu " << r.menuId;
    return 0;
}

bool StrictPrompter::openInViewer(const ViewerRequest& r)
{
    ADD_FAILURE() << "unexpected viewer call: " << r.path;
    return false;
}

