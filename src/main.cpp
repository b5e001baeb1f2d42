#include "app/mainwindow.h"
#include "platform/ui/fontsubstitutes.h"
#include "platform/ui/qtseams.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installQtSeams();
    installFontSubstitutes();
    MainWindow window;
    window.startUp();
    return app.exec();
}
