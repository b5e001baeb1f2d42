/*
 * Test doubles for the program's seams: each constructor hands the object to its seam's setter,
 * and each destructor passes nullptr there instead.
 */
#include "messagerecorder.h"

MessageRecorder::MessageRecorder() {
    setMessageBoxes(this);
}
MessageRecorder::~MessageRecorder() {
    setMessageBoxes(nullptr);
}

// The box is recorded before onShow runs, so boxes() already holds it there. The answer is then a
// scripted one, the default button, or the first of Ok, Yes, No and Cancel set in buttons: Yes|No
// with no default gives Yes.
MsgButton MessageRecorder::ask(const MessageRequest& request) {
    m_boxes.append(request);
    if (onShow)
        onShow(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (request.defaultButton != MsgButton::None)
        return request.defaultButton;
    for (MsgButton b : {MsgButton::Ok, MsgButton::Yes, MsgButton::No, MsgButton::Cancel})
        if (request.buttons & int(b))
            return b;
    return MsgButton::Ok;
}

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const auto& b : m_boxes)
        out << b.text;
    return out;
}

FakeClock::FakeClock(const QDateTime& now) : m_now(now) {
    setClock(this);
}
FakeClock::~FakeClock() {
    setClock(nullptr);
}
// Time does not move here: the pause is recorded and onPause runs, but now() stays.
void FakeClock::pause(int ms) {
    pauses.append(ms);
    if (onPause)
        onPause(ms);
}

ExitRecorder::ExitRecorder() {
    setProcess(this);
}
ExitRecorder::~ExitRecorder() {
    setProcess(nullptr);
}

FakeFileDialogs::FakeFileDialogs() {
    setFileDialogs(this);
}
FakeFileDialogs::~FakeFileDialogs() {
    setFileDialogs(nullptr);
}

QString FakeFileDialogs::saveFileName(const QString& title, const QString& proposed, const QString& filter) {
    ++shown;
    lastTitle = title;
    lastProposed = proposed;
    lastFilter = filter;
    // nextPath is not used up, so each later dialog gets the same path until the test changes it.
    return nextPath;
}

QString FakeFileDialogs::openFileName(const QString& title, const QString& dir, const QString& filter) {
    ++shown;
    lastTitle = title;
    // The folder is kept in lastProposed.
    lastProposed = dir;
    lastFilter = filter;
    return nextPath;
}

DesktopRecorder::DesktopRecorder() {
    setDesktop(this);
}
DesktopRecorder::~DesktopRecorder() {
    setDesktop(nullptr);
}
