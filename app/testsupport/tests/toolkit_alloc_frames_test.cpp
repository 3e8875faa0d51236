// The toolkit's allocations in the window tests' programs: the sanitizer's
// stack of what another library allocates through GLib reaches that
// library, the entry points that bring this answer as GLib's own do, and a
// string GLib makes for itself and loses by the exit is named by the trace
// the programs keep of such sizes.
#include <dlfcn.h>
#include <glib-object.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/freshprocess.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)

// g_strconcat("ten ", "chars!") makes the same text: 4 + 6 characters plus the terminator give the
// 11 bytes. The report is searched for this text.
constexpr char kLost[] = "ten chars!";  // 11 bytes, a size the programs trace
constexpr std::uintptr_t kHide = 0xffff;
// Holds the only pointer to the string where the leak checker cannot read it.
volatile std::uintptr_t g_hidden = 0;

// GLib allocates the string inside itself, where no frame of ours is.
__attribute__((noinline)) void LoseAGLibString() {
    // The pointer is stored only after the XOR, and nothing here undoes it or frees the string, so
    // it stays lost until the exit.
    g_hidden = reinterpret_cast<std::uintptr_t>(g_strconcat("ten ", "chars!", nullptr)) ^ kHide;
}

// The case is registered during static initialisation, so its name is known before any test asks
// for it by name.
const testsupport::FreshCase kCases[] = {{"LoseAGLibString", &LoseAGLibString}};
[[maybe_unused]] const bool kInChild = testsupport::RegisterFreshCase(kCases, std::size(kCases));

TEST(ToolkitAllocations, AStringGLibMakesAndLosesIsNamedWithTheStackThatMadeIt) {
    std::string output;
    // The run is expected to fail: the leak checker has to report the lost string and so turn the
    // run's result false.
    EXPECT_FALSE(testsupport::RunFreshCase("LoseAGLibString", output))
        << "the leak checker let the lost string pass:\n"
        << output;
    // Later searches start at the report's naming line, so a frame found belongs to that report
    // and not to output before it.
    const std::size_t named = output.find(std::string("bytes: \"") + kLost + ".\"\n");
    ASSERT_NE(named, std::string::npos) << output;
    EXPECT_NE(output.find("g_strconcat", named), std::string::npos) << output;
    EXPECT_NE(output.find("LoseAGLibString", named), std::string::npos) << output;
}

// The files of the allocation's stack as the sanitizer keeps it.
std::vector<std::string> AllocationFiles(void* memory) {
    // At most 32 frames are asked for, and the loop walks only the depth the sanitizer returns.
    std::array<void*, 32> frames{};
    int thread = 0;
    const std::size_t depth = __asan_get_alloc_stack(memory, frames.data(), frames.size(), &thread);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < depth; ++i) {
        Dl_info info{};
        // dladdr maps each return address to the file loaded at it, and "?" stands where no file
        // is known. Only the file names are compared, not the symbols.
        files.emplace_back(
            ::dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "?");
    }
    return files;
}

bool Names(const std::vector<std::string>& files, const char* library) {
    for (const std::string& file : files) {
        if (file.find(library) != std::string::npos) return true;
    }
    return false;
}

// What a case allocated, and how it is let go.
struct Allocated {
    void* memory;
    std::function<void()> release;
};

// Both blocks are allocated by GLib on behalf of libgobject: the spec's default string is a copy,
// and the closure is zeroed memory. The stack has to reach libgobject-2.0, not stop inside GLib.
TEST(ToolkitAllocations, TheStackReachesTheLibraryThatAllocatedThroughGLib) {
    const std::pair<const char*, std::function<Allocated()>> cases[] = {
        {"a string copied by g_strdup",
         [] {
             // The ref_sink takes the floating reference, so the single unref in release frees the
             // spec and its copied default.
             GParamSpec* spec = g_param_spec_ref_sink(
                 g_param_spec_string("name", nullptr, nullptr, "a default", G_PARAM_READWRITE));
             return Allocated{G_PARAM_SPEC_STRING(spec)->default_value,
                              [spec] { g_param_spec_unref(spec); }};
         }},
        {"a block from g_malloc0",
         [] {
             GClosure* closure = g_closure_new_simple(sizeof(GClosure), nullptr);
             // Sinking a floating closure drops its only reference and frees it.
             return Allocated{closure, [closure] { g_closure_sink(closure); }};
         }},
    };
    for (const auto& [what, allocate] : cases) {
        SCOPED_TRACE(what);
        const Allocated allocated = allocate();
        ASSERT_NE(allocated.memory, nullptr);
        const std::vector<std::string> files = AllocationFiles(allocated.memory);
        std::string shown;
        for (const std::string& file : files) shown += "\n  " + file;
        EXPECT_TRUE(Names(files, "libgobject-2.0")) << "the stack's files:" << shown;
        allocated.release();
    }
}

// GLib's own entry point of the same name, beyond the program's.
template <typename Function>
Function* GLibs(const char* name) {
    // RTLD_NEXT skips the program's own definition and finds the next one in load order, which is
    // GLib's own entry point.
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

using Sized = gpointer(gsize);
using Resized = gpointer(gpointer, gsize);
using Blocks = gpointer(gsize, gsize);
using Copied = gchar*(const gchar*);
using CopiedUpTo = gchar*(const gchar*, gsize);
using Duplicated = gpointer(gconstpointer, gsize);

// The largest size, out of the compiler's sight: it refuses such a size
// where it sees one.
gsize Largest() {
    static volatile gsize largest = G_MAXSIZE;
    return largest;
}

std::string Bytes(const void* memory, std::size_t size) {
    return memory == nullptr ? std::string("null")
                             : std::string(static_cast<const char*>(memory), size);
}

TEST(ToolkitAllocations, TheEntryPointsAnswerAsGLibsOwn) {
    // If the lookup found the program's own g_malloc, each case would compare a function with
    // itself and prove nothing.
    ASSERT_NE(GLibs<Sized>("g_malloc"), &g_malloc) << "GLib's own is not reached";
    struct Case {
        const char* what;
        std::function<void*()> ours;
        std::function<void*()> glibs;
        std::size_t size;  // bytes compared
    };
    // Sizes are the bytes both results must share. For example, g_strndup("ab", 5) yields 6 bytes,
    // "ab" and four zeros, and g_realloc of "abc" keeps 4 bytes, "abc" and its terminator. The
    // overflowing _n cases have to give null.
    const Case cases[] = {
        {"g_malloc of nothing", [] { return g_malloc(0); },
         [] { return GLibs<Sized>("g_malloc")(0); }, 0},
        {"g_malloc0 of nothing", [] { return g_malloc0(0); },
         [] { return GLibs<Sized>("g_malloc0")(0); }, 0},
        {"g_malloc0 zeroes", [] { return g_malloc0(5); },
         [] { return GLibs<Sized>("g_malloc0")(5); }, 5},
        {"g_try_malloc of nothing", [] { return g_try_malloc(0); },
         [] { return GLibs<Sized>("g_try_malloc")(0); }, 0},
        {"g_try_malloc0 zeroes", [] { return g_try_malloc0(3); },
         [] { return GLibs<Sized>("g_try_malloc0")(3); }, 3},
        {"g_realloc to nothing", [] { return g_realloc(g_malloc(8), 0); },
         [] { return GLibs<Resized>("g_realloc")(g_malloc(8), 0); }, 0},
        {"g_realloc keeps the bytes", [] { return g_realloc(g_strdup("abc"), 64); },
         [] { return GLibs<Resized>("g_realloc")(g_strdup("abc"), 64); }, 4},
        {"g_try_realloc to nothing", [] { return g_try_realloc(g_malloc(8), 0); },
         [] { return GLibs<Resized>("g_try_realloc")(g_malloc(8), 0); }, 0},
        {"g_malloc_n of nothing", [] { return g_malloc_n(0, Largest()); },
         [] { return GLibs<Blocks>("g_malloc_n")(0, Largest()); }, 0},
        {"g_try_malloc_n that overflows", [] { return g_try_malloc_n(Largest(), 2); },
         [] { return GLibs<Blocks>("g_try_malloc_n")(Largest(), 2); }, 0},
        {"g_try_malloc0_n that overflows", [] { return g_try_malloc0_n(2, Largest()); },
         [] { return GLibs<Blocks>("g_try_malloc0_n")(2, Largest()); }, 0},
        {"g_strdup of null", [] { return g_strdup(nullptr); },
         [] { return GLibs<Copied>("g_strdup")(nullptr); }, 0},
        {"g_strdup", [] { return g_strdup("letters"); },
         [] { return GLibs<Copied>("g_strdup")("letters"); }, 8},
        {"g_strndup shorter than asked", [] { return g_strndup("ab", 5); },
         [] { return GLibs<CopiedUpTo>("g_strndup")("ab", 5); }, 6},
        {"g_strndup cut", [] { return g_strndup("letters", 3); },
         [] { return GLibs<CopiedUpTo>("g_strndup")("letters", 3); }, 4},
        {"g_strndup of null", [] { return g_strndup(nullptr, 3); },
         [] { return GLibs<CopiedUpTo>("g_strndup")(nullptr, 3); }, 0},
        {"g_memdup2", [] { return g_memdup2("a\0b", 3); },
         [] { return GLibs<Duplicated>("g_memdup2")("a\0b", 3); }, 3},
        {"g_memdup2 of nothing", [] { return g_memdup2("ab", 0); },
         [] { return GLibs<Duplicated>("g_memdup2")("ab", 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* ours = c.ours();
        void* glibs = c.glibs();
        // Bytes turns a null result into "null", so two nulls compare equal.
        EXPECT_EQ(Bytes(ours, c.size), Bytes(glibs, c.size));
        // Checked apart from the bytes: with size 0, a non-null block gives "" and a null one
        // gives "null", but this line names the case directly.
        EXPECT_EQ(ours == nullptr, glibs == nullptr);
        // Each result is freed, null ones included, since g_free accepts null.
        g_free(ours);
        g_free(glibs);
    }
}

#endif

}  // namespace
