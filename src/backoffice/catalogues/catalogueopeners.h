#pragma once
// The back office's catalogue windows: modeless children of parent; a second
// call raises the open one.
class QWidget;

void openGoodsWindow(QWidget* parent);
void openGiftsWindow(QWidget* parent);
