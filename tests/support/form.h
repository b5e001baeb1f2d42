#pragma once
// Test-only access to a window's generated form: form(w)->控件 with the names
// the form gives its controls. w is a window, a pointer to one or a smart
// pointer (std::unique_ptr, QPointer) to one. Production code never includes
// this; a string look-up (control<T>(window, name)) stays for what has no
// generated name.
#include "platform/formaccess.h"

#include <type_traits>

template <class Window> struct FormAccess {
    static auto* of(const Window& w) { return w.ui; }
};

template <class W> auto* form(W* w) {
    return FormAccess<std::remove_cv_t<W>>::of(*w);
}
template <class W> auto* form(const W& w) {
    if constexpr (requires { w.operator->(); })
        return form(w.operator->());
    else
        return FormAccess<std::remove_cv_t<W>>::of(w);
}
