#pragma once
// Where the small windows opened from a list appear.
class QWidget;

// Places window gap pixels beside the window that holds sourceList, its top
// at the mouse: to the right when there is no room on the left. Only when
// the pointer is over that list; otherwise window stays where it is.
void placeBesideListWindow(QWidget* window, QWidget* sourceList, int gap);

// The same beside the sidebar, 5 pixels off.
void placeBesideMainWindow(QWidget* window, QWidget* sourceList);
