// What the document model takes from the application: texts of the language
// resource, the Japanese-locale flag and today's short date. The application
// sets them at start-up; until it does, the model uses built-in English
// texts, no Japanese locale, and the short-date format of the user's LC_TIME.
#pragma once

#include <ctime>
#include <string>

#include "win32/base.h"

// The application's title: the main window's and every message box's caption.
constexpr UINT IDS_APP_TITLE = 143;

// The header of an address list read from page areas, formatted with its
// column number.
constexpr UINT IDS_AREA_ADDRESS_COLUMN = 132;

// Texts of the language resource that the marks show by default.
constexpr UINT IDS_SERIAL_NUMBER_TEXT = 396;
constexpr UINT IDS_TEXT_BLOCK_TEXT = 397;  // also the empty prefix and suffix
constexpr UINT IDS_PAGE_NUMBER_TEXT = 398;
constexpr UINT IDS_MARK_TEXT = 399;  // address blocks and watermarks

namespace fennoc {

// The application's string table; null returns to the built-in texts.
using StringLoader = std::u16string (*)(UINT id);
void SetStringLoader(StringLoader loader);
// A text of the string table; empty for an id it does not hold.
std::u16string LoadAppString(UINT id);

// Set once at start-up when the system's default locale is Japanese; the
// marks choose their faces by it.
void SetJapaneseSystemLocale(bool japanese);
bool IsJapaneseSystemLocale();

// Set at start-up from the language library: the interface is Japanese
// (taken as on until the application says). While it is on, a package whose
// envelope paper is not the Japanese envelope sheet does not open.
void SetJapaneseUI(bool japanese);
bool IsJapaneseUI();

// A time as the system's short date.
std::u16string FormatShortDate(std::time_t when);

}  // namespace fennoc
