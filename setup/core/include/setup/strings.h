// The setup's own strings, in English, French, Japanese and Spanish; always
// loaded in the language of a row of the language table.
#pragma once

#include <string>

#include "win32/base.h"

namespace setup {

inline constexpr UINT IDS_RUNTIME_NAME = 2102;
inline constexpr UINT IDS_SETUP_CAPTION = 2169;
inline constexpr UINT IDS_HEADING = 2172;
inline constexpr UINT IDS_PDFDRIVER_NAME = 2173;
inline constexpr UINT IDS_APPLICATION_NAME = 2175;
inline constexpr UINT IDS_RESTART_PROMPT = 2176;
inline constexpr UINT IDS_ERROR = 2177;
inline constexpr UINT IDS_MANUAL_FILE = 2197;
// The maintenance dialog of an installed product.
inline constexpr UINT IDS_MAINTENANCE_HEADING = 2198;
inline constexpr UINT IDS_REPAIR = 2199;
inline constexpr UINT IDS_REMOVE = 2200;
inline constexpr UINT IDS_OK = 2201;
inline constexpr UINT IDS_CANCEL = 2202;

// Empty when the string does not exist in the row's language (rows 4 to 9).
std::u16string LoadSetupString(UINT id, int row);

}  // namespace setup
