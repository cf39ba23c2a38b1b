#include "table/readersandbox.h"

#include <fcntl.h>
#include <iconv.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <initializer_list>

#if defined(__SANITIZE_ADDRESS__)
#define SERVO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SERVO_UNDER_ASAN 1
#endif
#endif

namespace readersandbox
{

namespace
{

#if defined(__x86_64__)
    constexpr unsigned int kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned int kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
    constexpr unsigned int kAuditArch = AUDIT_ARCH_I386;
#else
#error "the reader sandbox needs the audit architecture of this CPU"
#endif

    // Size of the mappings the process already has, from /proc/self/statm
    // (first field, in pages); 0 when it cannot be read.
    std::size_t mappedBytes()
    {
        const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        char text[128];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0)
            return 0;
        std::size_t pages = 0;
        for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
            pages = pages * 10 + std::size_t(text[i] - '0');
        return pages * std::size_t(::sysconf(_SC_PAGESIZE));
    }

    bool setLimit(int resource, rlim_t value)
    {
        const struct rlimit limit = { value, value };
        return ::setrlimit(resource, &limit) == 0;
    }

    void closeAllFrom(int first)
    {
#ifdef SYS_close_range
        if (::syscall(SYS_close_range, unsigned(first), ~0u, 0u) == 0)
            return;
#endif
        struct rlimit limit = {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const rlim_t end = limit.rlim_cur == RLIM_INFINITY ? 65536 : limit.rlim_cur;
        for (rlim_t fd = rlim_t(first); fd < end; ++fd)
            ::close(int(fd));
    }

#define SB_LOAD_NR BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr))
#define SB_LOAD_ARG_LOW(n) BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[n]))
#define SB_ALLOW BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)
#define SB_DENY BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA))
// Allow the system call outright.
#define SB_ALLOW_NR(name) BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (name), 0, 1), SB_ALLOW

    bool installFilter()
    {
        struct sock_filter filter[] = {
            // A call made through another ABI (x32, 32-bit entry) has other
            // numbers: refuse it outright.
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            SB_LOAD_NR,
#if defined(__x86_64__)
            BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
#endif
            // Reading the workbook, growing and shrinking the heap, leaving.
            SB_ALLOW_NR(__NR_read),
            SB_ALLOW_NR(__NR_pread64),
            SB_ALLOW_NR(__NR_lseek),
#ifdef __NR_fstat
            SB_ALLOW_NR(__NR_fstat),
#endif
#ifdef __NR_newfstatat
            SB_ALLOW_NR(__NR_newfstatat),
#endif
            SB_ALLOW_NR(__NR_brk),
            SB_ALLOW_NR(__NR_munmap),
            SB_ALLOW_NR(__NR_mremap),
            SB_ALLOW_NR(__NR_madvise),
            SB_ALLOW_NR(__NR_futex),
            SB_ALLOW_NR(__NR_rt_sigreturn),
            SB_ALLOW_NR(__NR_rt_sigprocmask),
            SB_ALLOW_NR(__NR_getpid),
            SB_ALLOW_NR(__NR_gettid),
            SB_ALLOW_NR(__NR_exit),
            SB_ALLOW_NR(__NR_exit_group),

            // write(2) only to descriptor 0, the pipe to the parent.
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 4),
            SB_LOAD_ARG_LOW(0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),
            SB_ALLOW,
            SB_DENY,

            // mmap(2) of memory that is never executable.
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_mmap, 0, 4),
            SB_LOAD_ARG_LOW(2),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, PROT_EXEC, 1, 0),
            SB_ALLOW,
            SB_DENY,

            // openat(2) for reading only: the workbook itself. The descriptor
            // limit leaves room for that one file and no other.
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
            SB_LOAD_ARG_LOW(2),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K,
                O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | O_TMPFILE | O_PATH, 1, 0),
            SB_ALLOW,
            SB_DENY,

            SB_DENY,
        };
        struct sock_fprog program = {};
        program.len = static_cast<unsigned short>(sizeof filter / sizeof filter[0]);
        program.filter = filter;
        return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
    }

#undef SB_LOAD_NR
#undef SB_LOAD_ARG_LOW
#undef SB_ALLOW
#undef SB_DENY
#undef SB_ALLOW_NR

} // namespace

void preloadConverters()
{
    static const char *const sources[] = { "UTF-16LE", "CP437", "CP720", "CP737", "CP775",
        "CP850", "CP852", "CP855", "CP857", "CP858", "CP860", "CP861", "CP862", "CP863",
        "CP864", "CP865", "CP866", "CP869", "CP874", "CP932", "CP936", "CP949", "CP950",
        "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255", "CP1256", "CP1257",
        "CP1258", "CP1361", "MACINTOSH", "ASCII" };
    // Deliberately left open: the child only lives for one file, and an open
    // converter keeps its module loaded.
    for (const char *source : sources)
        (void)::iconv_open("UTF-8", source);
}

bool enter(int keepFd, std::size_t addressSpaceBudget)
{
    // Our own crash handlers (and those of a test framework) must not run in
    // here: a crash is simply the end of the child.
    for (int sig : { SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGPIPE })
        ::signal(sig, SIG_DFL);

    const std::size_t mapped = mappedBytes();

    if (keepFd != 0) {
        if (::dup2(keepFd, 0) != 0)
            return false;
        ::close(keepFd);
    }
    closeAllFrom(1);

    // Descriptor 0 is the pipe; 1 is left for the workbook.
    if (!setLimit(RLIMIT_NOFILE, 2) || !setLimit(RLIMIT_FSIZE, 0) || !setLimit(RLIMIT_CORE, 0)
        || !setLimit(RLIMIT_NPROC, 0))
        return false;
#ifndef SERVO_UNDER_ASAN
    // (AddressSanitizer reserves terabytes of shadow memory, so a fuzzing
    // build leaves the address space alone.)
    if (mapped > 0 && !setLimit(RLIMIT_AS, rlim_t(mapped + addressSpaceBudget)))
        return false;
#else
    (void)mapped;
    (void)addressSpaceBudget;
#endif
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return installFilter();
}

} // namespace readersandbox
