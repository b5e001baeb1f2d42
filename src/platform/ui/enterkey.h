#pragma once
// Enter in an input box: a card reader ends every number with it, and a
// cashier confirms with it. The press goes no further (no default button,
// no pick in a combo box's list).
#include <functional>

class QWidget;

// Enter or the keypad's Enter in box runs action once per press (a held key
// repeats nothing); without an action the press is only swallowed. The
// filter lives as long as the box.
void onEnterKey(QWidget* box, std::function<void()> action = {});

// Enter in box runs action when the key comes up, once per press; a release
// whose press went elsewhere (the Enter that closed a message box, an
// operator list's Enter) runs nothing. The press is swallowed as well.
void onEnterKeyUp(QWidget* box, std::function<void()> action);
