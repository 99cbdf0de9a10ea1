#ifndef PLATFORM_TEXTVIEWER_H
#define PLATFORM_TEXTVIEWER_H

// Shows a file to the user: in the desktop's default application when the
// desktop has one for it, otherwise, for a text file, in the workbench's
// own read-only text window (with find: Ctrl+F, Enter or F3 for the next
// match). The desktop comes first so that the user's own application for
// the type opens the file; an opener that fails at any time, also after it
// was taken as started (ViewResult::Desktop), brings the file up here, or,
// when it is no text, a message naming it and the exit code. The main
// frame makes that window an MDI child (SetTextViewerOpener); without an
// opener it is a window of its own. A file already open in such a window
// (shown by the same widget, or by one gone since) comes to the front
// there, read again, and the desktop is not asked.
//
//   ViewFileOrSay(path, this, "Run PEST (step 3) to write the run record.");

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;

class CTextViewer : public QWidget {
    Q_OBJECT
public:
    explicit CTextViewer(QWidget* parent = nullptr);
    // Reads the whole file; false (and an empty window) when it cannot be read.
    bool LoadFile(const std::string& path);
    const std::string& FilePath() const { return m_path; }
    QPlainTextEdit* Text() const { return m_text; }
    QLineEdit* FindField() const { return m_find; }
    // Selects the next match after the cursor, wrapping to the top; false when none.
    bool FindNext(const QString& what);

    QSize sizeHint() const override { return {720, 520}; }

    // The widget whose command showed the file (null when none or gone):
    // the window it belongs to decides how long the viewer stays.
    QWidget* OpenedFrom() const { return m_openedFrom; }
    void SetOpenedFrom(QWidget* owner) { m_openedFrom = owner; }

private:
    QPointer<QWidget> m_openedFrom;
    QPlainTextEdit* m_text;
    QLineEdit* m_find;
    std::string m_path;
};

// True when the file's first 64 KiB hold no NUL byte (a text file).
bool LooksLikeText(const std::string& path);

using TextViewerOpener = std::function<void(CTextViewer* viewer)>;
// Returns the previous opener. The opener takes ownership of the window.
TextViewerOpener SetTextViewerOpener(TextViewerOpener opener);

enum class ViewResult { Desktop, Workbench, Failed };
ViewResult ViewFile(const std::string& path, QWidget* owner);

// Why ViewFile fails for `path`, for a message that also says what to do:
// "the file does not exist", "it cannot be read: Permission denied", or
// "no application on this desktop opens it and it is not text".
std::string ViewFailureReason(const std::string& path);

// ViewFile, telling a failure through the one message-box path: "Could not
// show <path>: <reason>." and, when given, what to do on a line of its own.
// False when the file could not be shown.
bool ViewFileOrSay(const std::string& path, QWidget* owner, const std::string& whatToDo = {});

#endif
