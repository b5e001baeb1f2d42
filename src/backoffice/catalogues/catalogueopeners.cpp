/*
 * Each opener keeps its window in a function-static guarded pointer, so while the window exists
 * showModeless gets the same one again.
 */
#include "backoffice/catalogues/catalogueopeners.h"

#include "backoffice/catalogues/giftswindow.h"
#include "backoffice/catalogues/goodswindow.h"
#include "platform/ui/modeless.h"

void openGoodsWindow(QWidget* parent) {
    static QPointer<GoodsWindow> open;
    showModeless(open, parent);
}

void openGiftsWindow(QWidget* parent) {
    static QPointer<GiftsWindow> open;
    showModeless(open, parent);
}
