/*
 * Holds the default seams and the pointers to the ones in use. Each accessor returns whatever its
 * setter last installed, and a null passed to a setter puts back the built-in default. By default
 * the clock and process seams use real time and really exit. The message box and file dialog
 * defaults show nothing and answer Cancel or an empty name, and the desktop default opens nothing.
 * showMessage packs its arguments into a MessageRequest and passes it to the installed message box
 * seam.
 */
#include "platform/seams.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

QDate ClockSeam::today() const {
    return QDate::currentDate();
}
QDateTime ClockSeam::now() const {
    return QDateTime::currentDateTime();
}

void ClockSeam::pause(int ms) {
    if (ms <= 0)
        return;
    // A local event loop ended by a one-shot timer waits without blocking the thread; zero or
    // negative ms return at once.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Paint and timers go on; clicks and keys wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void ProcessSeam::exitProgram(int code) {
    // _Exit skips atexit handlers and static destructors, so stdio buffers are flushed here or
    // their pending output would be lost.
    std::fflush(nullptr);
    std::_Exit(code);
}

bool DesktopSeam::open(const QUrl& url) {
    // Without a desktop (the window-free tools and tests) nothing opens.
    qWarning("no desktop to open %s", qUtf8Printable(url.scheme()));
    return false;
}

namespace {

class NoMessageBoxes final : public MessageBoxSeam {
public:
    MsgButton ask(const MessageRequest& request) override {
        qWarning("message box without a seam: %s", qUtf8Printable(request.text));
        // Cancel is given whatever buttons were asked for.
        return MsgButton::Cancel;
    }
};

class NoFileDialogs final : public FileDialogSeam {
public:
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
};

ClockSeam g_realClock;
ProcessSeam g_realProcess;
DesktopSeam g_realDesktop;
NoMessageBoxes g_noBoxes;
NoFileDialogs g_noDialogs;

// Each pointer starts at a default object, and the setters never store null, so the accessors can
// always dereference.
MessageBoxSeam* g_boxes = &g_noBoxes;
ClockSeam* g_clock = &g_realClock;
FileDialogSeam* g_dialogs = &g_noDialogs;
ProcessSeam* g_process = &g_realProcess;
DesktopSeam* g_desktop = &g_realDesktop;

} // namespace

MessageBoxSeam& messageBoxes() {
    return *g_boxes;
}
ClockSeam& appClock() {
    return *g_clock;
}
FileDialogSeam& fileDialogs() {
    return *g_dialogs;
}
ProcessSeam& appProcess() {
    return *g_process;
}
DesktopSeam& appDesktop() {
    return *g_desktop;
}

void setMessageBoxes(MessageBoxSeam* seam) {
    g_boxes = seam ? seam : &g_noBoxes;
}
void setClock(ClockSeam* seam) {
    g_clock = seam ? seam : &g_realClock;
}
void setFileDialogs(FileDialogSeam* seam) {
    g_dialogs = seam ? seam : &g_noDialogs;
}
void setProcess(ProcessSeam* seam) {
    g_process = seam ? seam : &g_realProcess;
}
void setDesktop(DesktopSeam* seam) {
    g_desktop = seam ? seam : &g_realDesktop;
}

MsgButton showMessage(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                      MsgButton defaultButton, bool topmost) {
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    r.topmost = topmost;
    return messageBoxes().ask(r);
}
