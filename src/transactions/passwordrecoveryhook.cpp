/*
 * Keeps one process-wide opener in a function-local static, and installing another replaces it.
 */
#include "transactions/passwordrecoveryhook.h"

namespace {
std::function<void()>& opener() {
    static std::function<void()> o;
    return o;
}
} // namespace

void setPasswordRecoveryOpener(std::function<void()> o) {
    opener() = std::move(o);
}

void openPasswordRecoveryWindowFromTransaction() {
    if (opener())
        opener()();
}
