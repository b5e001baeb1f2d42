// The member list, its quick search and card-type filter.
#include "app/mainwindow.h"

void MainWindow::setUpMemberList() {}
int MainWindow::selectedMemberRow() const { return -1; }
QString MainWindow::memberListText(int, int) const { return {}; }
void MainWindow::loadMemberList() {}
void MainWindow::loadCardTypeFilter() {}
void MainWindow::quickSearchMembers() {}
