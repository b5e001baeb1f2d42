/*
 * Puts Qt behind the program's seams: message boxes built from a request, file dialogs fed
 * Windows-style filters, the desktop's opener and the pointer. installQtSeams registers the first
 * three as static objects; the pointer is reached through pointer(), which returns whatever
 * setPointer last installed, or the real cursor.
 */
#include "platform/ui/qtseams.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

// A value that is no single one of the four buttons maps to NoButton.
QMessageBox::StandardButton toQt(MsgButton b) {
    switch (b) {
    case MsgButton::Ok:
        return QMessageBox::Ok;
    case MsgButton::Cancel:
        return QMessageBox::Cancel;
    case MsgButton::Yes:
        return QMessageBox::Yes;
    case MsgButton::No:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon toQt(MsgIcon i) {
    switch (i) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

PointerSeam g_realPointer;
// Starts on the real cursor; setPointer swaps the object pointer() returns.
PointerSeam* g_pointer = &g_realPointer;

} // namespace

MsgButton QtMessageBoxes::ask(const MessageRequest& r) {
    // Texts keep the CR LF line breaks they are composed with; the box shows LF.
    QString text = r.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(toQt(r.icon), r.title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // Buttons are added in this fixed order whatever the request's bit order, and the same order
    // maps the pressed button back afterwards.
    const MsgButton order[] = {MsgButton::Yes, MsgButton::No, MsgButton::Ok, MsgButton::Cancel};
    for (MsgButton b : order)
        if (r.buttons & int(b))
            box.addButton(toQt(b));
    MsgButton def = r.defaultButton;
    // Without a named default, the first present of Ok, Yes, No, Cancel becomes it: buttons Yes
    // and No give Yes.
    if (def == MsgButton::None)
        for (MsgButton b : {MsgButton::Ok, MsgButton::Yes, MsgButton::No, MsgButton::Cancel})
            if (r.buttons & int(b)) {
                def = b;
                break;
            }
    box.setDefaultButton(toQt(def));
    if (r.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Tests that run the program itself read its boxes on the error output.
    if (qEnvironmentVariableIsSet("MC_ECHO_MESSAGES")) {
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(text));
        std::fflush(stderr);
    }
    // When the returned value matches none of the added buttons, the fallbacks below decide the
    // answer.
    const int pressed = box.exec();
    for (MsgButton b : order)
        if (pressed == toQt(b))
            return b;
    // Closing the box counts as its cancel or no answer.
    if (r.buttons & int(MsgButton::Cancel))
        return MsgButton::Cancel;
    if (r.buttons & int(MsgButton::No))
        return MsgButton::No;
    // Also the answer when the request set neither Cancel nor No.
    return MsgButton::Ok;
}

// "*.xls|*.xls|*.*|*.*" becomes "*.xls (*.xls);;*.* (*.*)"; a filter without '|' is passed on as
// it is, and an odd trailing part is dropped.
QString qtFilterFromWindowsFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

QString QtFileDialogs::saveFileName(const QString& title, const QString& proposedPath,
                                    const QString& filter) {
    // Qt's own dialog, the same on every desktop; the callers replace files
    // without a question, as the shop's exports always did.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposedPath,
                                        qtFilterFromWindowsFilter(filter), nullptr,
                                        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

QString QtFileDialogs::openFileName(const QString& title, const QString& directory, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, directory,
                                        qtFilterFromWindowsFilter(filter), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QPoint PointerSeam::position() const {
    return QCursor::pos();
}
QWidget* PointerSeam::widgetUnder() const {
    return QApplication::widgetAt(QCursor::pos());
}

PointerSeam& pointer() {
    return *g_pointer;
}
void setPointer(PointerSeam* seam) {
    g_pointer = seam ? seam : &g_realPointer;
}

bool QtDesktop::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void installQtSeams() {
    // Static, so the registered objects outlive every caller; a later call registers the same
    // objects again.
    static QtMessageBoxes boxes;
    static QtFileDialogs dialogs;
    static QtDesktop desktop;
    setMessageBoxes(&boxes);
    setFileDialogs(&dialogs);
    setDesktop(&desktop);
}
