#pragma once
// Makes the test process subject to file permissions as an ordinary user is, also when it runs
// as root (as CI does): drops the capabilities that bypass them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER) from the calling thread's effective, permitted and
// inheritable sets. For good: access(), behind QFileInfo::isWritable(), grants a root process
// what its permitted set holds. Call it on the main thread before the test touches its files.

#include <QString>

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hoshi::test {

// Empty on success, else what failed.
inline QString dropFileOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return QStringLiteral("capget: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const __u32 bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    if (syscall(SYS_capset, &header, data) != 0)
        return QStringLiteral("capset: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

} // namespace hoshi::test
