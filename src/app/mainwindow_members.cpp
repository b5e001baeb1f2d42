// The member list, its quick search and card-type filter.
#include "app/mainwindow.h"

void MainWindow::setUpMemberList() {}
void MainWindow::loadMemberList() {}
void MainWindow::loadCardTypeFilter() {}
void MainWindow::quickSearchMembers() {}
