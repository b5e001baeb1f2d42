// Today's consumers.
#include "app/mainwindow.h"

void MainWindow::setUpTodaysConsumers() {}
void MainWindow::loadTodaysConsumers() {}
