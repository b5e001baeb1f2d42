#pragma once
// Records every message box the code under test shows and answers it from a
// script (default: the box's default button, or its first button).
#include "platform/seams.h"

#include <QList>

#include <functional>

class MessageRecorder final : public MessageBoxSeam {
public:
    MessageRecorder();           // installs itself
    ~MessageRecorder() override; // uninstalls

    MsgButton ask(const MessageRequest& request) override;

    // Answers for the next boxes, in order; after them the default rule applies.
    void answer(MsgButton button) { m_answers.append(button); }
    // Called for every box before it is answered (e.g. to look at the windows).
    std::function<void(const MessageRequest&)> onShow;

    const QList<MessageRequest>& boxes() const { return m_boxes; }
    QStringList texts() const;
    QString lastText() const { return m_boxes.isEmpty() ? QString() : m_boxes.last().text; }
    QString lastTitle() const { return m_boxes.isEmpty() ? QString() : m_boxes.last().title; }
    int count() const { return int(m_boxes.size()); }
    void clear() { m_boxes.clear(); }

private:
    QList<MessageRequest> m_boxes;
    QList<MsgButton> m_answers;
};

// A clock that stands still until the test moves it; pause() only records.
class FakeClock final : public ClockSeam {
public:
    explicit FakeClock(const QDateTime& now = QDateTime(QDate(2010, 1, 5), QTime(10, 0)));
    ~FakeClock() override;
    QDate today() const override { return m_now.date(); }
    QDateTime now() const override { return m_now; }
    void pause(int ms) override;

    void set(const QDateTime& now) { m_now = now; }
    QList<int> pauses;
    // Runs during each pause, e.g. to see what the window shows meanwhile.
    std::function<void(int)> onPause;

private:
    QDateTime m_now;
};

// Records the program's exit instead of ending the test.
class ExitRecorder final : public ProcessSeam {
public:
    ExitRecorder();
    ~ExitRecorder() override;
    void exitProgram(int code) override {
        exited = true;
        exitCode = code;
    }
    bool exited = false;
    int exitCode = -1;
};

// Answers file dialogs from the test: the path to give, or empty for cancel.
class FakeFileDialogs final : public FileDialogSeam {
public:
    FakeFileDialogs();
    ~FakeFileDialogs() override;
    QString saveFileName(const QString& title, const QString& proposed, const QString& filter) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;

    QString nextPath;  // given to the next dialog
    QString lastTitle; // what the last dialog was opened with
    QString lastProposed;
    QString lastFilter;
    int shown = 0;
};

// Records desktop launches instead of starting programs.
class DesktopRecorder final : public DesktopSeam {
public:
    DesktopRecorder();
    ~DesktopRecorder() override;
    bool open(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
