/*
 * Switches off this thread's capabilities that bypass file read, write and search checks, and puts
 * them back. Only the effective set changes: its first word is saved, and the destructor restores
 * it only when the constructor changed it.
 */
#include "permissionchecks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Capabilities are per thread; the raw calls change only the calling one.
bool readCaps(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool writeCaps(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Both bits are below 32, so they lie in data[0].
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

FilePermissionsApplied::FilePermissionsApplied() {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (!readCaps(data))
        return;
    m_savedEffective = data[0].effective;
    // Neither bit on: nothing to switch off, and the destructor will do nothing.
    if ((data[0].effective & kOverrides) == 0) {
        m_ok = true;
        return;
    }
    data[0].effective &= ~kOverrides;
    m_ok = m_changed = writeCaps(data);
}

FilePermissionsApplied::~FilePermissionsApplied() {
    if (!m_changed)
        return;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (readCaps(data)) {
        data[0].effective = m_savedEffective;
        writeCaps(data);
    }
}
