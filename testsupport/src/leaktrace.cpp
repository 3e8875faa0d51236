#include "testsupport/leaktrace.h"

#if defined(__SANITIZE_ADDRESS__)

#include <sys/mman.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void*);
void __sanitizer_set_death_callback(void (*)());
void __sanitizer_set_report_fd(void*);
void __sanitizer_symbolize_pc(void*, const char*, char*, std::size_t);
int __lsan_do_recoverable_leak_check();
// The report lists each leaked object's address, which the trace looks up.
__attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "report_objects=1";
}
}

namespace testsupport {
namespace {

constexpr std::size_t kLargestSize = 4096;
constexpr std::size_t kFrames = 32;
constexpr int kSlotBits = 19;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
// Filled to half at most, so that runs of filled slots stay short and end.
constexpr std::size_t kMostHeld = kSlots / 2;
// Stacks are kept once each: the objects of a size mostly come from a few
// places.
constexpr int kStackBits = 16;
constexpr std::size_t kStackSlots = std::size_t{1} << kStackBits;
constexpr std::size_t kMostStacks = kStackSlots / 2;
constexpr std::uint32_t kNoStack = 0;
// Keys are kept masked, so that the table never holds a pointer the leak
// checker could take for a reference (it lives outside the heap anyway).
constexpr std::uintptr_t kMask = 0x5a5a5a5a5a5a5a5aULL;
constexpr std::uintptr_t kEmpty = 0;

struct Stack {
    std::uint32_t depth = 0;
    std::array<std::uintptr_t, kFrames> pcs{};
};

// What the table keeps of a traced object beside its key.
struct Held {
    std::uint32_t size;
    std::uint32_t stack;  // its number in the stacks, counted from 1; kNoStack for none
};

// Written by the hooks of every thread, under the lock. The keys lie apart
// from the rest, so that a look-up's run of slots is a few neighbouring
// words: memory the program touches for the trace grows with the objects
// it holds, not with the slots it looks at.
struct Trace {
    std::array<bool, kLargestSize + 1> wanted{};
    std::uintptr_t* keys = nullptr;       // kSlots
    Held* held = nullptr;                 // kSlots, beside the keys
    Stack* stacks = nullptr;              // kMostStacks, in the order met
    std::uint32_t* stackSlots = nullptr;  // kStackSlots: a stack's number, 0 when empty
    std::size_t heldCount = 0;            // at most kMostHeld
    std::size_t stackCount = 0;           // at most kMostStacks
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    int report = -1;  // the sanitizer's reports, read back at a leak report
    off_t shown = 0;  // how much of them is already on stderr
};
Trace g_trace;
std::atomic<unsigned> g_checks{0};
thread_local bool t_inHook = false;

class TableLock {
public:
    TableLock() {
        while (g_trace.lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~TableLock() { g_trace.lock.clear(std::memory_order_release); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
};

// The top bits of the product, which every bit of the key moves: objects
// of one size lie at even steps in regions whose low bits repeat, which
// the low bits alone would crowd into long runs of filled slots.
std::size_t SlotOf(std::uintptr_t key, int bits) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

std::size_t NextSlot(std::size_t slot) {
    return (slot + 1) & (kSlots - 1);
}

// The slot of key, or the empty slot where it goes.
// Keys of one slot lie in the run of filled slots from it, which ends at
// an empty one: erasing leaves no marks behind that each later look-up
// would have to walk past.
std::size_t Find(std::uintptr_t key) {
    std::size_t slot = SlotOf(key, kSlotBits);
    while (g_trace.keys[slot] != key && g_trace.keys[slot] != kEmpty) slot = NextSlot(slot);
    return slot;
}

// Empties the slot and moves back each later key of its run whose own slot
// lies at or before the emptied one, so that it stays within reach of its
// look-up.
void Erase(std::size_t hole) {
    for (std::size_t next = NextSlot(hole); g_trace.keys[next] != kEmpty; next = NextSlot(next)) {
        const std::size_t home = SlotOf(g_trace.keys[next], kSlotBits);
        if (((next - home) & (kSlots - 1)) >= ((next - hole) & (kSlots - 1))) {
            g_trace.keys[hole] = g_trace.keys[next];
            g_trace.held[hole] = g_trace.held[next];
            hole = next;
        }
    }
    g_trace.keys[hole] = kEmpty;
    --g_trace.heldCount;
}

_Unwind_Reason_Code Step(_Unwind_Context* context, void* arg) {
    auto& walk = *static_cast<Stack*>(arg);
    walk.pcs[walk.depth++] = _Unwind_GetIP(context);
    return walk.depth < kFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
}

std::uintptr_t HashOf(const Stack& stack) {
    std::uintptr_t hash = stack.depth;
    for (std::uint32_t i = 0; i < stack.depth; ++i) hash = (hash ^ stack.pcs[i]) * 0x100000001b3ULL;
    return hash;
}

// Under the lock: the stack's number, kept once; kNoStack when there is no
// room for another.
std::uint32_t KeepStack(const Stack& stack) {
    for (std::size_t slot = SlotOf(HashOf(stack), kStackBits);;
         slot = (slot + 1) & (kStackSlots - 1)) {
        const std::uint32_t number = g_trace.stackSlots[slot];
        if (number == kNoStack) {
            if (g_trace.stackCount == kMostStacks) return kNoStack;
            g_trace.stacks[g_trace.stackCount] = stack;
            g_trace.stackSlots[slot] = static_cast<std::uint32_t>(++g_trace.stackCount);
            return g_trace.stackSlots[slot];
        }
        const Stack& kept = g_trace.stacks[number - 1];
        if (kept.depth == stack.depth &&
            std::equal(kept.pcs.begin(), kept.pcs.begin() + kept.depth, stack.pcs.begin())) {
            return number;
        }
    }
}

void OnAllocate(const volatile void* pointer, std::size_t size) {
    if (size > kLargestSize || !g_trace.wanted[size] || t_inHook) return;
    t_inHook = true;
    Stack walk;
    _Unwind_Backtrace(Step, &walk);
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(pointer) ^ kMask;
    {
        const TableLock lock;
        const std::size_t slot = Find(key);
        if (g_trace.keys[slot] == key || g_trace.heldCount < kMostHeld) {
            if (g_trace.keys[slot] == kEmpty) ++g_trace.heldCount;
            g_trace.keys[slot] = key;
            g_trace.held[slot] = Held{static_cast<std::uint32_t>(size), KeepStack(walk)};
        }
    }
    t_inHook = false;
}

// Only an object of a traced size can have a record: any other free leaves
// the table alone.
void OnFree(const volatile void* pointer) {
    if (pointer == nullptr) return;
    const std::size_t size = __sanitizer_get_allocated_size(pointer);
    if (size > kLargestSize || !g_trace.wanted[size]) return;
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(pointer) ^ kMask;
    const TableLock lock;
    if (const std::size_t slot = Find(key); g_trace.keys[slot] == key) Erase(slot);
}

void Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The object may be freed while a check made during the run reports it:
// its bytes are read past the sanitizer, as they are.
__attribute__((no_sanitize("address"))) void WriteBytes(std::uintptr_t address, std::size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(address);
    for (std::size_t i = 0; i < size; ++i) {
        const char shown = bytes[i] >= 0x20 && bytes[i] < 0x7f ? static_cast<char>(bytes[i]) : '.';
        Write(std::string_view(&shown, 1));
    }
}

void PrintObject(std::uintptr_t address, std::size_t reportedSize) {
    Held held{static_cast<std::uint32_t>(reportedSize), kNoStack};
    Stack stack;
    {
        const TableLock lock;
        const std::uintptr_t key = address ^ kMask;
        if (const std::size_t slot = Find(key); g_trace.keys[slot] == key) {
            held = g_trace.held[slot];
            if (held.stack != kNoStack) stack = g_trace.stacks[held.stack - 1];
        }
    }
    std::array<char, 128> line{};
    std::snprintf(line.data(), line.size(), "leak trace: %#lx, %u bytes: \"",
                  static_cast<unsigned long>(address), held.size);
    Write(line.data());
    WriteBytes(address, held.size);
    Write(stack.depth != 0 ? "\"\n" : "\" (no stack kept for this size)\n");
    for (std::uint32_t i = 0; i < stack.depth; ++i) {
        std::array<char, 512> where{};
        __sanitizer_symbolize_pc(reinterpret_cast<void*>(stack.pcs[i] - 1), "%p %F %L",
                                 where.data(), where.size());
        std::snprintf(line.data(), line.size(), "    #%u ", i);
        Write(line.data());
        Write(where.data());
        Write("\n");
    }
}

// Copies what the sanitizer reported since the last time to stderr, and
// names each object it lists ("0x... (N bytes)" lines).
void ShowReports() {
    static std::array<char, std::size_t{1} << 20> text;
    const ssize_t n = ::pread(g_trace.report, text.data(), text.size(), g_trace.shown);
    if (n <= 0) return;
    g_trace.shown += n;
    const std::string_view report(text.data(), static_cast<std::size_t>(n));
    Write(report);
    for (std::size_t at = report.find("\n0x"); at != std::string_view::npos;
         at = report.find("\n0x", at + 1)) {
        std::uintptr_t address = 0;
        std::size_t size = 0;
        const char* begin = report.data() + at + 3;
        const char* end = report.data() + report.size();
        const auto parsed = std::from_chars(begin, end, address, 16);
        if (parsed.ec != std::errc() || end - parsed.ptr < 3 || parsed.ptr[1] != '(') continue;
        std::from_chars(parsed.ptr + 2, end, size);
        PrintObject(address, size);
    }
}

// "11,17,30-40"; false when malformed.
bool ReadSizes(std::string_view list) {
    while (!list.empty()) {
        const std::string_view item = list.substr(0, list.find(','));
        list.remove_prefix(std::min(list.size(), item.size() + 1));
        std::size_t low = 0;
        std::size_t high = 0;
        const char* end = item.data() + item.size();
        auto parsed = std::from_chars(item.data(), end, low);
        high = low;
        if (parsed.ec == std::errc() && parsed.ptr != end && *parsed.ptr == '-') {
            parsed = std::from_chars(parsed.ptr + 1, end, high);
        }
        if (parsed.ec != std::errc() || parsed.ptr != end || low > high || high > kLargestSize) {
            return false;
        }
        for (std::size_t size = low; size <= high; ++size) g_trace.wanted[size] = true;
    }
    return true;
}

void CheckEvery(long milliseconds) {
    std::thread([milliseconds] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            if (__lsan_do_recoverable_leak_check() != 0) ShowReports();
            ++g_checks;
        }
    }).detach();
}

// The tables in one mapping, outside the heap; its pages are given as the
// trace first touches them.
bool MapTables() {
    const std::size_t keys = sizeof(std::uintptr_t) * kSlots;
    const std::size_t held = sizeof(Held) * kSlots;
    const std::size_t stackSlots = sizeof(std::uint32_t) * kStackSlots;
    const std::size_t stacks = sizeof(Stack) * kMostStacks;
    void* tables = ::mmap(nullptr, keys + held + stackSlots + stacks, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (tables == MAP_FAILED) return false;
    auto* bytes = static_cast<unsigned char*>(tables);
    g_trace.keys = reinterpret_cast<std::uintptr_t*>(bytes);
    g_trace.held = reinterpret_cast<Held*>(bytes + keys);
    g_trace.stackSlots = reinterpret_cast<std::uint32_t*>(bytes + keys + held);
    g_trace.stacks = reinterpret_cast<Stack*>(bytes + keys + held + stackSlots);
    return true;
}

}  // namespace

bool StartLeakTrace() {
    const char* sizes = std::getenv("TOLVANE_LEAK_TRACE");
    if (sizes == nullptr || *sizes == '\0' || g_trace.keys != nullptr) return false;
    if (!ReadSizes(sizes)) {
        Write("leak trace: TOLVANE_LEAK_TRACE takes sizes such as 11,17,30-40\n");
        return false;
    }
    const int report = ::memfd_create("leak-trace-report", MFD_CLOEXEC);
    if (report < 0 || !MapTables()) return false;
    g_trace.report = report;
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(report)));
    __sanitizer_set_death_callback(ShowReports);
    __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
    if (const char* every = std::getenv("TOLVANE_LEAK_TRACE_EVERY_MS")) {
        const long milliseconds = std::strtol(every, nullptr, 10);
        if (milliseconds > 0) CheckEvery(milliseconds);
    }
    return true;
}

unsigned LeakChecksMade() {
    return g_checks.load();
}

}  // namespace testsupport

#else

namespace testsupport {

bool StartLeakTrace() {
    return false;
}

unsigned LeakChecksMade() {
    return 0;
}

}  // namespace testsupport

#endif
