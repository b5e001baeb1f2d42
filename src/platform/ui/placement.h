#pragma once
// Where the small windows opened from the sidebar's lists appear.
class QWidget;

// Places window beside the window that holds sourceList (the sidebar), its
// top at the mouse: to the right when there is no room on the left. Only
// when the pointer is over that list; otherwise window stays where it is.
void placeBesideMainWindow(QWidget* window, QWidget* sourceList);
