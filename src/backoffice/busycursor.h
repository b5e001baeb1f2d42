#pragma once
// The busy cursor over every window of the program while a long piece of
// work blocks the user-interface thread.
#include <utility>

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Lets the windows repaint what a closed box left, taking no input.
void letWindowsRepaint();

// The work's result, found under the busy cursor. The windows repaint
// first, as the work blocks them; the cursor is back before the caller
// reports the outcome, so a message box shows the normal one.
template <class Work> auto whileBusy(Work&& work) {
    const BusyCursor busy;
    letWindowsRepaint();
    return std::forward<Work>(work)();
}
