// The language library's entry points: its string table and its resources.
#include <algorithm>
#include <string_view>

#include "langpack_data.h"

namespace {

// Integer types match only numbered entries, since typeNumber 0 marks an entry found by name; a
// named type matches only entries with typeNumber 0 and an equal name.
bool SameType(const langpack::ResourceEntry& entry, LPCWSTR type) {
    if (IS_INTRESOURCE(type))
        return entry.typeNumber != 0 &&
               entry.typeNumber == static_cast<UINT>(reinterpret_cast<UINT_PTR>(type));
    return entry.typeNumber == 0 && std::u16string_view(entry.typeName) == type;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const WCHAR* TolvaneStringResource(UINT id) {
    const auto* end = langpack::kStrings + langpack::kStringCount;
    // The binary search relies on kStrings being in ascending id order, as the generator writes it
    // from an ordered map; a missing id gives null.
    const auto* entry = std::lower_bound(
        langpack::kStrings, end, id,
        [](const langpack::StringEntry& string, UINT key) { return string.id < key; });
    return entry != end && entry->id == id ? entry->text : nullptr;
}

extern "C" __attribute__((visibility("default"))) const TOLVANE_RESOURCE* TolvaneResourceData(
    LPCWSTR type, UINT id) {
    const auto* end = langpack::kResources + langpack::kResourceCount;
    // Linear scan; with a duplicate type and id the first entry wins, and no match gives null.
    const auto* entry = std::find_if(langpack::kResources, end, [&](const auto& resource) {
        return resource.id == id && SameType(resource, type);
    });
    return entry != end ? &entry->resource : nullptr;
}

// Checked by the compiler against the loader's expectations.
[[maybe_unused]] static constexpr TolvaneStringResourceFn kStringEntry = &TolvaneStringResource;
[[maybe_unused]] static constexpr TolvaneResourceFn kResourceEntry = &TolvaneResourceData;
