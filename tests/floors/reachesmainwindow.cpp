// A feature's code that reaches up to the main window. Linked with a
// feature's library alone it must not build: the main window is in the top
// floor only.
#include "app/mainwindow.h"

int main() {
    FrontDesk desk;
    MainWindow window(desk);
    return window.isVisible() ? 1 : 0;
}
