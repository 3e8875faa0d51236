/*
 * Holds process-wide resource settings in one static record: a string loader a host can install,
 * and two Japanese flags with their setters and getters. Without a loader, strings come from a
 * small built-in English table. Also formats a short date in the user's environment locale without
 * changing the process locale.
 */
#include "document/appresources.h"

#include <locale.h>

#include <array>
#include <memory>

#include "win32/text.h"

namespace fennoc {

namespace {

struct Resources {
    StringLoader loader = nullptr;
    bool japanese = false;
    // Until the setters run, the system locale reads as not Japanese and the UI reads as Japanese.
    bool japaneseUI = true;
};

// Set on the UI thread at start-up, read by the marks on the same thread.
Resources& TheResources() {
    static Resources resources;
    return resources;
}

// Used only when no loader is set; an id missing from this table gives an empty string.
std::u16string BuiltInString(UINT id) {
    switch (id) {
        case IDS_AREA_ADDRESS_COLUMN:
            return u"Address %d";
        case IDS_SERIAL_NUMBER_TEXT:
            return u"No. 0001";
        case IDS_PAGE_NUMBER_TEXT:
            return u"Page 1";
        case IDS_MARK_TEXT:
            return u"Sample text";
        default:
            return {};
    }
}

struct LocaleRelease {
    // Frees a locale made by newlocale when its LocalePtr is destroyed.
    void operator()(locale_t locale) const noexcept { freelocale(locale); }
};
using LocalePtr = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleRelease>;

}  // namespace

void SetStringLoader(StringLoader loader) {
    TheResources().loader = loader;
}

std::u16string LoadAppString(UINT id) {
    const StringLoader loader = TheResources().loader;
    // An installed loader replaces the built-in table completely; its result is returned as is,
    // even for ids the table knows.
    return loader != nullptr ? loader(id) : BuiltInString(id);
}

void SetJapaneseSystemLocale(bool japanese) {
    TheResources().japanese = japanese;
}

bool IsJapaneseSystemLocale() {
    return TheResources().japanese;
}

void SetJapaneseUI(bool japanese) {
    TheResources().japaneseUI = japanese;
}

bool IsJapaneseUI() {
    return TheResources().japaneseUI;
}

std::u16string FormatShortDate(std::time_t when) {
    std::tm local{};
    // A time that localtime_r cannot convert gives an empty string.
    if (localtime_r(&when, &local) == nullptr) return {};
    // The user's date format from the environment, without touching the
    // process's locale.
    LocalePtr locale(newlocale(LC_TIME_MASK, "", nullptr));
    // The empty name takes LC_TIME from the environment. If that fails, the C locale is used, and
    // if that also fails, the length is 0 and the result is empty.
    if (!locale) locale.reset(newlocale(LC_TIME_MASK, "C", nullptr));
    std::array<char, 128> text{};
    // strftime_l returns 0 when the text does not fit in 128 chars, which also gives an empty
    // string.
    const std::size_t length =
        locale ? strftime_l(text.data(), text.size(), "%x", &local, locale.get()) : 0;
    return win32::Utf8ToUtf16(std::string_view(text.data(), length));
}

}  // namespace fennoc
