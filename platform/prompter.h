#ifndef PLATFORM_PROMPTER_H
#define PLATFORM_PROMPTER_H

// The one path for everything that asks the user: message boxes, file and
// folder choosers, popup menus at the cursor, and opening a file in the
// desktop's viewer. The program installs QtPrompter; tests install a script
// that records each request and answers it (an unexpected request fails).
// GUI thread only.

#include <functional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

// Message box styles, combined with "|" as the original calls do.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = MB_ICONERROR,
    MB_ICONHAND = MB_ICONERROR,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = MB_ICONINFORMATION,
    MB_BUTTONMASK = 0xF,
    MB_ICONMASK = 0xF0,
    // The button Enter presses: the first unless one of these says otherwise.
    MB_DEFBUTTON1 = 0x0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

// Dialog results (also what DoModal returns).
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7, ID_WIZFINISH = 12325 };

// A button's own words in place of "OK", "Cancel", "Yes" or "No".
struct ButtonWords {
    int answer = 0; // IDOK, IDCANCEL, IDYES or IDNO
    std::string text;
};

struct MessageRequest {
    std::string text;
    std::string caption = "NIVOR2";
    unsigned style = MB_OK; // buttons | icon
    QWidget* owner = nullptr;
    // The one answer that deletes, overwrites or discards (0: none). It is
    // never what Escape, a close or Enter answers, and its button names
    // what it does ("Remove It"): see AskBeforeDestroying.
    int destroys = 0;
    std::vector<ButtonWords> words{};
    unsigned buttons() const { return style & MB_BUTTONMASK; }
    unsigned icon() const { return style & MB_ICONMASK; }
};

// What Enter answers in a box of this style (its default button).
int DefaultAnswer(unsigned style);
// What a box of this style answers when it is closed without a choice
// (Escape, or its window going): No, else Cancel, else OK.
int ClosingAnswer(unsigned style);
// The same for a request: a box that destroys answers neither with its
// destroying answer, but with the one that keeps (Cancel, else the other).
int DefaultAnswer(const MessageRequest& r);
int ClosingAnswer(const MessageRequest& r);
// The answers of the box's buttons, in the order the style lists them
// (OK, Cancel; Yes, No, Cancel), and the words each button shows.
std::vector<int> ButtonAnswers(unsigned style);
std::vector<std::string> ButtonsShown(const MessageRequest& r);

// "desc|pat;pat|desc|pat||" as the original filters are written.
struct FileRequest {
    bool save = false;
    std::string title;
    std::string filter;
    std::string defaultExt;  // appended when the chosen name has none
    std::string initialDir;
    std::string initialName;
    bool multiSelect = false;
    bool mustExist = true;        // open: the file must exist
    bool overwritePrompt = true;  // save: ask before replacing
    std::string okLabel;          // renamed OK button ("Open Project")
    QWidget* owner = nullptr;
};

struct FolderRequest {
    std::string title;
    std::string initialDir;
    QWidget* owner = nullptr;
};

struct MenuItem {
    int command = 0;      // 0 = separator (or a submenu, with children)
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> children{}; // a submenu titled `text`
};

struct PopupRequest {
    int menuId = 0; // resource id of the menu, for scripts and logs
    std::vector<MenuItem> items;
    int x = -1, y = -1; // screen position; -1 = at the cursor
    QWidget* owner = nullptr;
};

// A file to open in the desktop's default application. The desktop's opener
// may give up after it was taken as started: onLateFailure, when set, is
// then called on the GUI thread with the path and the exit code (-1 when it
// crashed), so that the caller can still show the file another way.
struct ViewerRequest {
    std::string path;
    std::function<void(const std::string& path, int exitCode)> onLateFailure{};
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual int messageBox(const MessageRequest& r) = 0;
    // Chosen paths; empty = cancelled.
    virtual std::vector<std::string> chooseFiles(const FileRequest& r) = 0;
    // Chosen folder; empty = cancelled.
    virtual std::string chooseFolder(const FolderRequest& r) = 0;
    // The chosen command, 0 when dismissed.
    virtual int popupMenu(const PopupRequest& r) = 0;
    // Opens the file in the desktop's default application; false on failure.
    virtual bool openInViewer(const ViewerRequest& r) = 0;
    // The print dialog on `printer` (a printer, or a PDF file chosen there);
    // false when cancelled.
    virtual bool choosePrinter(QPrinter& printer, QWidget* owner) = 0;
};

// Installs a prompter (not owned) and returns the previous one.
Prompter* SetPrompter(Prompter* p);
Prompter& CurrentPrompter();

// The original call shapes, all routed through the current prompter.
int AfxMessageBox(const std::string& text, unsigned style = MB_OK);
int NivorMessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned style);

// Asks a question one answer of which, `destroys`, deletes, overwrites or
// discards (a scenario, a file, rows of a grid, the edits since a save):
// its button shows `destroyWords` ("Delete", "Overwrite", "Discard") in
// place of OK or Yes, the other buttons may have words of their own, and
// Escape, the title bar's close and Enter all answer another button: the
// box's Cancel, else its other answer. Whatever the style's default button.
int AskBeforeDestroying(QWidget* owner, const std::string& text, const std::string& caption, unsigned style,
                        int destroys, const std::string& destroyWords, std::vector<ButtonWords> otherWords = {});

// The save chooser of every file the user names: asks before replacing a
// file of the chosen name, and also when the folder holds the name spelled
// in another case ("Example.MET" beside "Example.met": two files here, one
// on Windows), which a chooser's own question does not see. Replace
// replaces that file under its existing spelling, so that what names it
// still finds it; No, Escape, a close and Enter go back to the chooser.
// "" when cancelled, and when the replacing of one name is refused twice
// (taken as a cancel, not asked about for ever).
std::string ChooseSaveFile(const FileRequest& r);

// Shows a message of the plain C++ code (nivor::Notify) as a message box:
// the workbench's notify sink.
namespace nivor {
struct Notification;
}
void NotifyThroughPrompter(const nivor::Notification& n);

#endif
