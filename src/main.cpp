#include "app/application.h"
#include "platform/ui/fontsubstitutes.h"
#include "platform/ui/qtseams.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

// Starts the Qt application, loads Chinese texts for Qt's own dialogs, installs the seams and font
// substitutes, then starts the application object and runs the event loop.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Closing every window does not end the program; the loop ends only on an explicit quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (file dialog, print preview, message box buttons) in Chinese.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    installQtSeams();
    installFontSubstitutes();
    Application application;
    application.startUp();
    return app.exec();
}
