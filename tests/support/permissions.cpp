#include "support/permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace panthel_test {

namespace {

bool Get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool Set(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

constexpr unsigned kOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

WithoutPermissionOverride::WithoutPermissionOverride() {
    __user_cap_data_struct data[2] = {};
    if (!Get(data) || (data[0].effective & kOverride) == 0) return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // Only the effective set: the permitted one keeps them for the way back.
    data[0].effective &= ~kOverride;
    changed_ = Set(data);
}

WithoutPermissionOverride::~WithoutPermissionOverride() {
    if (!changed_) return;
    __user_cap_data_struct data[2] = {};
    if (!Get(data)) return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    Set(data);
}

}  // namespace panthel_test
