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
// Keys are kept masked, so that the table never holds a pointer the leak
// checker could take for a reference (it lives outside the heap anyway).
constexpr std::uintptr_t kMask = 0x5a5a5a5a5a5a5a5aULL;
constexpr std::uintptr_t kEmpty = 0;

struct Record {
    std::uintptr_t key;
    std::uint32_t size;
    std::uint32_t depth;
    std::array<std::uintptr_t, kFrames> pcs;
};

// Written by the hooks of every thread, under the lock.
struct Trace {
    std::array<bool, kLargestSize + 1> wanted{};
    Record* table = nullptr;
    // A bit for each slot, set while it holds a record: a free looks here
    // first, without the lock, and leaves the table alone (a page of it
    // each time, away from the processor's caches) for a pointer whose own
    // slot is empty, as nearly every pointer's is. A record's own slot is
    // filled from before its pointer is handed out until it is erased.
    std::array<std::atomic<std::uint64_t>, kSlots / 64> filled{};
    std::size_t held = 0;  // records in the table, at most kMostHeld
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
std::size_t SlotOf(std::uintptr_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
}

std::size_t NextSlot(std::size_t slot) {
    return (slot + 1) & (kSlots - 1);
}

bool Filled(std::size_t slot) {
    return ((g_trace.filled[slot / 64].load(std::memory_order_relaxed) >> (slot % 64)) & 1) != 0;
}

// Under the lock.
void Fill(std::size_t slot, bool filled) {
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    if (filled) {
        g_trace.filled[slot / 64].fetch_or(bit, std::memory_order_relaxed);
    } else {
        g_trace.filled[slot / 64].fetch_and(~bit, std::memory_order_relaxed);
    }
}

// The record of key, or the empty slot where it goes.
// Records of one slot lie in the run of filled slots from it, which ends at
// an empty one: every free, traced or not, looks up its pointer, so erasing
// leaves no marks behind that each later look-up would have to walk past.
Record* Find(std::uintptr_t key) {
    std::size_t slot = SlotOf(key);
    for (std::size_t probe = 0; probe < kSlots; ++probe, slot = NextSlot(slot)) {
        Record& record = g_trace.table[slot];
        if (record.key == key || record.key == kEmpty) return &record;
    }
    return nullptr;
}

// Empties the record's slot and moves back each later record of its run
// whose own slot lies at or before the emptied one, so that it stays
// within reach of its look-up.
void Erase(Record* record) {
    std::size_t hole = static_cast<std::size_t>(record - g_trace.table);
    for (std::size_t next = NextSlot(hole); g_trace.table[next].key != kEmpty;
         next = NextSlot(next)) {
        const std::size_t home = SlotOf(g_trace.table[next].key);
        if (((next - home) & (kSlots - 1)) >= ((next - hole) & (kSlots - 1))) {
            g_trace.table[hole] = g_trace.table[next];
            hole = next;
        }
    }
    g_trace.table[hole].key = kEmpty;
    Fill(hole, false);
    --g_trace.held;
}

struct Walk {
    std::array<std::uintptr_t, kFrames> pcs{};
    std::uint32_t depth = 0;
};

_Unwind_Reason_Code Step(_Unwind_Context* context, void* arg) {
    auto& walk = *static_cast<Walk*>(arg);
    walk.pcs[walk.depth++] = _Unwind_GetIP(context);
    return walk.depth < kFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
}

void OnAllocate(const volatile void* pointer, std::size_t size) {
    if (size > kLargestSize || !g_trace.wanted[size] || t_inHook) return;
    t_inHook = true;
    Walk walk;
    _Unwind_Backtrace(Step, &walk);
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(pointer) ^ kMask;
    {
        const TableLock lock;
        Record* record = Find(key);
        if (record != nullptr && (record->key == key || g_trace.held < kMostHeld)) {
            if (record->key == kEmpty) {
                ++g_trace.held;
                Fill(static_cast<std::size_t>(record - g_trace.table), true);
            }
            *record = Record{key, static_cast<std::uint32_t>(size), walk.depth, walk.pcs};
        }
    }
    t_inHook = false;
}

void OnFree(const volatile void* pointer) {
    if (pointer == nullptr) return;
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(pointer) ^ kMask;
    if (!Filled(SlotOf(key))) return;
    const TableLock lock;
    if (Record* record = Find(key); record != nullptr && record->key == key) Erase(record);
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
    Record record{};
    {
        const TableLock lock;
        const std::uintptr_t key = address ^ kMask;
        if (const Record* kept = Find(key); kept != nullptr && kept->key == key) record = *kept;
    }
    const std::size_t size = record.depth != 0 ? record.size : reportedSize;
    std::array<char, 128> line{};
    std::snprintf(line.data(), line.size(), "leak trace: %#lx, %zu bytes: \"",
                  static_cast<unsigned long>(address), size);
    Write(line.data());
    WriteBytes(address, size);
    Write(record.depth != 0 ? "\"\n" : "\" (no stack kept for this size)\n");
    for (std::uint32_t i = 0; i < record.depth; ++i) {
        std::array<char, 512> where{};
        __sanitizer_symbolize_pc(reinterpret_cast<void*>(record.pcs[i] - 1), "%p %F %L",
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

}  // namespace

bool StartLeakTrace() {
    const char* sizes = std::getenv("TOLVANE_LEAK_TRACE");
    if (sizes == nullptr || *sizes == '\0' || g_trace.table != nullptr) return false;
    if (!ReadSizes(sizes)) {
        Write("leak trace: TOLVANE_LEAK_TRACE takes sizes such as 11,17,30-40\n");
        return false;
    }
    void* table = ::mmap(nullptr, sizeof(Record) * kSlots, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    const int report = ::memfd_create("leak-trace-report", MFD_CLOEXEC);
    if (table == MAP_FAILED || report < 0) return false;
    g_trace.table = static_cast<Record*>(table);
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
