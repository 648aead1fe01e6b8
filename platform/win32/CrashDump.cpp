#include "platform/win32/CrashDump.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/win32/DriveTable.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"

namespace {

constexpr size_t kPathCapacity = 4096;
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = 256 * 1024;  // roomy enough for sanitizer builds
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

// ---- state prepared before any crash ----------------------------------------------------

char g_dumpFolder[kPathCapacity];
std::atomic<bool> g_prepared{false};
std::atomic<bool> g_writerPresent{true};
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};
std::atomic<win32::SignalHandler> g_handlers[NSIG];
alignas(16) unsigned char g_altStack[kAltStackSize];

// The fault being handled, filled by the signal trampoline.
EXCEPTION_RECORD g_faultRecord;
CONTEXT g_faultContext;
EXCEPTION_POINTERS g_faultPointers = {&g_faultRecord, &g_faultContext};
std::atomic<int> g_signal{0};         // signal in progress, 0 when none
std::atomic<long> g_handlingThread{0};  // host id of the thread in the trampoline
std::atomic<long> g_writingThread{0};   // host id of the thread writing a dump

long hostThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

bool isFaultSignal(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

bool isHandlerFunction(win32::SignalHandler handler) {
    return handler != SIG_DFL && handler != SIG_IGN && handler != SIG_ERR;
}

[[noreturn]] void waitForTheEnd() {
    for (;;) ::pause();
}

// ---- registers ----------------------------------------------------------------------------

void contextFromHost(const ucontext_t& host, CONTEXT& context) {
    std::memset(&context, 0, sizeof context);
    context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_SEGMENTS;
#if defined(__x86_64__)
    const greg_t* r = host.uc_mcontext.gregs;
    context.Rax = r[REG_RAX], context.Rcx = r[REG_RCX], context.Rdx = r[REG_RDX];
    context.Rbx = r[REG_RBX], context.Rsp = r[REG_RSP], context.Rbp = r[REG_RBP];
    context.Rsi = r[REG_RSI], context.Rdi = r[REG_RDI], context.Rip = r[REG_RIP];
    context.R8 = r[REG_R8], context.R9 = r[REG_R9], context.R10 = r[REG_R10];
    context.R11 = r[REG_R11], context.R12 = r[REG_R12], context.R13 = r[REG_R13];
    context.R14 = r[REG_R14], context.R15 = r[REG_R15];
    context.EFlags = static_cast<DWORD>(r[REG_EFL]);
    uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);  // cs, gs, fs, ss
    context.SegCs = static_cast<WORD>(segments);
    context.SegGs = static_cast<WORD>(segments >> 16);
    context.SegFs = static_cast<WORD>(segments >> 32);
    context.SegSs = static_cast<WORD>(segments >> 48);
#else
    (void)host;
#endif
}

DWORD exceptionCodeOf(int signal, int code) {
    switch (signal) {
        case SIGSEGV: return EXCEPTION_ACCESS_VIOLATION;
        case SIGBUS: return EXCEPTION_IN_PAGE_ERROR;
        case SIGILL: return EXCEPTION_ILLEGAL_INSTRUCTION;
        case SIGFPE:
            return code == FPE_INTDIV ? EXCEPTION_INT_DIVIDE_BY_ZERO : EXCEPTION_FLT_INVALID_OPERATION;
        default: return 0;
    }
}

void fillFaultPointers(int signal, const siginfo_t* info, const void* hostContext) {
    std::memset(&g_faultRecord, 0, sizeof g_faultRecord);
    if (hostContext) contextFromHost(*static_cast<const ucontext_t*>(hostContext), g_faultContext);
    g_faultRecord.ExceptionCode = exceptionCodeOf(signal, info ? info->si_code : 0);
    g_faultRecord.ExceptionAddress = reinterpret_cast<PVOID>(g_faultContext.Rip);
    g_faultRecord.NumberParameters = 2;  // as for an access violation: kind, data address
    g_faultRecord.ExceptionInformation[1] = info ? reinterpret_cast<ULONG_PTR>(info->si_addr) : 0;
}

// ---- the trampoline -------------------------------------------------------------------------

void onHostSignal(int signal, siginfo_t* info, void* hostContext) {
    int savedErrno = errno;
    long self = hostThreadId();
    long owner = 0;
    if (!g_handlingThread.compare_exchange_strong(owner, self)) {
        if (owner == self) _exit(1);  // a fault while handling one
        waitForTheEnd();              // the other thread ends the process
    }
    bool fault = isFaultSignal(signal);
    if (fault) fillFaultPointers(signal, info, hostContext);
    g_signal.store(signal);
    win32::SignalHandler handler = g_handlers[signal].load();
    if (isHandlerFunction(handler)) handler(signal);
    if (fault) {
        LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load();
        if (filter) filter(&g_faultPointers);
        _exit(1);  // never back into the faulting code
    }
    g_signal.store(0);
    g_handlingThread.store(0);
    errno = savedErrno;
}

// Points the host disposition of signal at the trampoline, the default or ignoring.
bool applyDisposition(int signal) {
    win32::SignalHandler handler = g_handlers[signal].load();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    bool trampoline = isHandlerFunction(handler) || (isFaultSignal(signal) && g_filter.load() &&
                                                     handler != SIG_IGN);
    if (trampoline) {
        action.sa_sigaction = &onHostSignal;
        // NODEFER: a fault inside the handler comes back here and ends the process.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    } else {
        action.sa_handler = handler == SIG_IGN ? SIG_IGN : SIG_DFL;
    }
    return ::sigaction(signal, &action, nullptr) == 0;
}

// ---- dump text, without allocation -----------------------------------------------------------

struct DumpText {
    int fd;
    bool ok = true;

    void put(const char* text) { put(text, std::strlen(text)); }
    void put(const char* text, size_t length) {
        while (ok && length > 0) {
            ssize_t n = ::write(fd, text, length);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else text += n, length -= static_cast<size_t>(n);
        }
    }
    void decimal(uint64_t value) {
        char digits[24];
        size_t at = sizeof digits;
        do digits[--at] = static_cast<char>('0' + value % 10); while ((value /= 10) != 0);
        put(digits + at, sizeof digits - at);
    }
    void hex(uint64_t value, int width) {
        char digits[19] = "0x";
        static const char kHex[] = "0123456789abcdef";
        for (int i = 0; i < width; ++i) digits[2 + i] = kHex[(value >> (4 * (width - 1 - i))) & 15];
        put(digits, 2 + static_cast<size_t>(width));
    }
    void field(const char* name, uint64_t value, int width = 16) {
        put(name);
        hex(value, width);
        put("\n");
    }
};

const char* signalName(int signal) {
    switch (signal) {
        case SIGABRT: return "SIGABRT";
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        default: return "signal";
    }
}

const char* exceptionName(DWORD code) {
    switch (code) {
        case 0: return "none (captured context)";
        case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION";
        case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR";
        case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION";
        case EXCEPTION_FLT_INVALID_OPERATION: return "EXCEPTION_FLT_INVALID_OPERATION";
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case EXCEPTION_STACK_OVERFLOW: return "EXCEPTION_STACK_OVERFLOW";
        default: return "exception";
    }
}

void writeKind(DumpText& out, const EXCEPTION_POINTERS* pointers) {
    int signal = g_signal.load();
    out.put("kind: ");
    if (signal != 0) {
        out.put("signal ");
        out.decimal(static_cast<uint64_t>(signal));
        out.put(" (");
        out.put(signalName(signal));
        out.put("), ");
    }
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (!record) {
        out.put(signal != 0 ? "no exception information\n" : "fatal error, no exception information\n");
        return;
    }
    out.put("exception ");
    out.hex(record->ExceptionCode, 8);
    out.put(" ");
    out.put(record->ExceptionCode == 0 && signal == 0 ? "fatal error (captured context)"
                                                       : exceptionName(record->ExceptionCode));
    out.put("\n");
    out.field("address: ", reinterpret_cast<uint64_t>(record->ExceptionAddress));
    if (record->ExceptionCode != 0 && record->NumberParameters >= 2)
        out.field("data address: ", record->ExceptionInformation[1]);
}

void writeRegisters(DumpText& out, const CONTEXT& c) {
    out.field("context flags: ", c.ContextFlags, 8);
    const struct { const char* name; DWORD64 value; } registers[] = {
        {"rip: ", c.Rip}, {"rsp: ", c.Rsp}, {"rbp: ", c.Rbp}, {"rax: ", c.Rax},
        {"rbx: ", c.Rbx}, {"rcx: ", c.Rcx}, {"rdx: ", c.Rdx}, {"rsi: ", c.Rsi},
        {"rdi: ", c.Rdi}, {"r8: ", c.R8},   {"r9: ", c.R9},   {"r10: ", c.R10},
        {"r11: ", c.R11}, {"r12: ", c.R12}, {"r13: ", c.R13}, {"r14: ", c.R14},
        {"r15: ", c.R15}, {"eflags: ", c.EFlags},
    };
    for (const auto& r : registers) out.field(r.name, r.value);
}

bool writeDump(int fd, const EXCEPTION_POINTERS* pointers, DWORD threadId) {
    DumpText out{fd};
    out.put("Orvane crash dump\n");
    writeKind(out, pointers);
    out.put("process: ");
    out.decimal(static_cast<uint64_t>(::getpid()));
    out.put("\nthread: ");
    out.decimal(threadId);
    out.put("\n");
    if (pointers && pointers->ContextRecord) writeRegisters(out, *pointers->ContextRecord);
    out.put("stack:\n");
    if (!out.ok) return false;
    void* frames[kMaxFrames];
    int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    return true;
}

// folder + "/" + tick count + ".dmp" into path; false when it does not fit.
bool dumpPath(char (&path)[kPathCapacity], DWORD tick) {
    size_t length = std::strlen(g_dumpFolder);
    char name[16];
    size_t at = sizeof name;
    do name[--at] = static_cast<char>('0' + tick % 10); while ((tick /= 10) != 0);
    size_t nameLength = sizeof name - at;
    if (length + 1 + nameLength + 4 + 1 > kPathCapacity) return false;
    std::memcpy(path, g_dumpFolder, length);
    path[length] = '/';
    std::memcpy(path + length + 1, name + at, nameLength);
    std::memcpy(path + length + 1 + nameLength, ".dmp", 5);
    return true;
}

// A new file named by the tick count, or by the next free tick after it: never an existing
// file or a link planted at the name, which would be truncated or followed.
int createDumpFile() {
    constexpr int kTries = 16;
    const DWORD tick = GetTickCount();
    char path[kPathCapacity];
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!dumpPath(path, tick + static_cast<DWORD>(attempt))) return -1;
        int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    LPTOP_LEVEL_EXCEPTION_FILTER previous = g_filter.exchange(filter);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) applyDisposition(signal);
    return previous;
}

void RtlCaptureContext(PCONTEXT context) {
    if (!context) return;
    ucontext_t host;
    if (::getcontext(&host) == 0) contextFromHost(host, *context);
    else std::memset(context, 0, sizeof *context);
}

HANDLE GetCurrentProcess() { return kCurrentProcess; }

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    if (process != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    _exit(static_cast<int>(exitCode));
}

namespace win32 {

SignalHandler setSignalHandler(int signal, SignalHandler handler) {
    if (signal <= 0 || signal >= NSIG || signal == SIGKILL || signal == SIGSTOP) return SIG_ERR;
    SignalHandler previous = g_handlers[signal].exchange(handler);
    if (!applyDisposition(signal)) {
        g_handlers[signal].store(previous);
        return SIG_ERR;
    }
    return previous ? previous : SIG_DFL;
}

EXCEPTION_POINTERS* faultExceptionPointers() {
    bool mine = g_handlingThread.load() == hostThreadId();
    return mine && isFaultSignal(g_signal.load()) ? &g_faultPointers : nullptr;
}

bool prepareCrashDumps(const std::wstring& dumpFolder) {
    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);
    void* frame[1];
    ::backtrace(frame, 1);  // loads the unwinder now, not inside a handler
    GetTickCount();
    std::string host;
    bool ok = toHostPath(dumpFolder, host) == ERROR_SUCCESS && host.size() < kPathCapacity - 32;
    g_prepared.store(false);
    if (ok) std::memcpy(g_dumpFolder, host.c_str(), host.size() + 1);
    g_prepared.store(ok);
    return ok;
}

void setDumpWriterPresent(bool present) { g_writerPresent.store(present); }

bool isDumpWriterPresent() { return g_writerPresent.load(); }

bool writeMiniDump(const EXCEPTION_POINTERS* pointers, DWORD threadId) {
    if (!g_writerPresent.load() || !g_prepared.load()) return false;
    long self = hostThreadId();
    long owner = 0;
    if (!g_writingThread.compare_exchange_strong(owner, self)) {
        if (owner == self) return false;  // the writer itself faulted
        waitForTheEnd();
    }
    int fd = createDumpFile();
    bool ok = fd >= 0 && writeDump(fd, pointers, threadId);
    if (fd >= 0) ::close(fd);
    g_writingThread.store(0);
    return ok;
}

}  // namespace win32
