// Global hotkeys, edge docking and the birthday reminder.
#include "app/mainwindow.h"

void MainWindow::registerGlobalHotkeys() {}
