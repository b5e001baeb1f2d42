#pragma once
// A window's generated form (`Ui::X* ui`) is private. Tests reach its controls
// by their generated names through FormAccess, which only tests/support/form.h
// defines (`form(w)->控件`), so a renamed control still fails to compile there.
// Production code never uses it: a window that another one needs to change
// offers a function for that.
//
// Each window class carries `template <class> friend struct FormAccess;` (any
// FormAccess, so that a window's subclass reaches the form its base declares).
template <class Window> struct FormAccess;
