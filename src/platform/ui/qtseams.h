#pragma once
// The program's real seams: Qt's message boxes and file dialogs, the pointer.
#include "platform/seams.h"

#include <QPoint>

class QWidget;

class QtMessageBoxes final : public MessageBoxSeam {
public:
    MsgButton ask(const MessageRequest& request) override;
};

class QtFileDialogs final : public FileDialogSeam {
public:
    QString saveFileName(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString openFileName(const QString& title, const QString& directory, const QString& filter) override;
};

// The desktop's default program for a file, folder or web address.
class QtDesktop final : public DesktopSeam {
public:
    bool open(const QUrl& url) override;
};

class PointerSeam {
public:
    virtual ~PointerSeam() = default;
    virtual QPoint position() const;
    virtual QWidget* widgetUnder() const;
};
PointerSeam& pointer();
void setPointer(PointerSeam* seam); // nullptr restores the real pointer

// Installs the message boxes, file dialogs and desktop above.
void installQtSeams();

// Windows filters ("*.xls|*.xls|*.*|*.*") as Qt name filters.
QString qtFilterFromWindowsFilter(const QString& filter);
