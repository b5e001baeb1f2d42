#pragma once
// Small replaceable interfaces between the windows and the desktop, so that
// tests can answer message boxes, fix the clock and catch the program's exit.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>

enum class MsgIcon { None, Information, Warning, Question, Critical };
enum class MsgButton { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
using MsgButtons = int; // OR of MsgButton values

inline MsgButtons operator|(MsgButton a, MsgButton b) {
    return int(a) | int(b);
}

struct MessageRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = int(MsgButton::Ok);
    MsgButton defaultButton = MsgButton::None; // None: the first of the buttons
    bool topmost = true;
};

class MessageBoxSeam {
public:
    virtual ~MessageBoxSeam() = default;
    // Shows the box modally and gives the button pressed.
    virtual MsgButton ask(const MessageRequest& request) = 0;
};

class ClockSeam {
public:
    virtual ~ClockSeam() = default;
    virtual QDate today() const;
    virtual QDateTime now() const;
    // Waits ms milliseconds; windows keep painting but take no input.
    virtual void pause(int ms);
};

class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    // Empty text when the user cancels.
    virtual QString saveFileName(const QString& title, const QString& proposedPath,
                                 const QString& filter) = 0;
    virtual QString openFileName(const QString& title, const QString& directory, const QString& filter) = 0;
};

class ProcessSeam {
public:
    virtual ~ProcessSeam() = default;
    // Ends the program at once. Callers return right after calling it.
    virtual void exitProgram(int code);
};

class DesktopSeam {
public:
    virtual ~DesktopSeam() = default;
    // Opens a file, folder or web address with the desktop's default program
    // (the desktop's own seam is installed with the Qt seams; this one opens nothing).
    virtual bool open(const QUrl& url);
};

// Installed seams; the program installs its real ones at start, tests their fakes.
MessageBoxSeam& messageBoxes();
ClockSeam& appClock();
FileDialogSeam& fileDialogs();
ProcessSeam& appProcess();
DesktopSeam& appDesktop();

void setMessageBoxes(MessageBoxSeam* seam);
void setClock(ClockSeam* seam); // nullptr restores the real clock
void setFileDialogs(FileDialogSeam* seam);
void setProcess(ProcessSeam* seam); // nullptr restores the real one
void setDesktop(DesktopSeam* seam); // nullptr restores the one that opens nothing

// Shorthand for one message box.
MsgButton showMessage(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Information,
                      MsgButtons buttons = int(MsgButton::Ok), MsgButton defaultButton = MsgButton::None,
                      bool topmost = true);
