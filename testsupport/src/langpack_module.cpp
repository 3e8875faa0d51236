// The stand-in language library's string table.
#include "testsupport/langpack.h"
#include "win32/resource.h"

extern "C" __attribute__((visibility("default"))) const WCHAR* TolvaneStringResource(UINT id) {
    switch (id) {
        case testsupport::kLangpackMainWindowClassId:
            return testsupport::kLangpackMainWindowClass;
        case testsupport::kLangpackEmptyId:
            return u"";
        default:
            return nullptr;
    }
}

// Checked by the compiler against the loader's expectation.
[[maybe_unused]] static constexpr TolvaneStringResourceFn kEntry = &TolvaneStringResource;
