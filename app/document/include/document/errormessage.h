// The error box: the text, caption and icon the message box shows for an
// error pair (category, code). The application's message box shows it with
// its owner window.
#pragma once

#include <string>

#include "win32/base.h"
#include "win32/msgbox.h"

// The text shown for pairs the table does not list.
constexpr int IDS_UNKNOWN_ERROR = 19997;

// The string id of an error pair's text; -1 when the pair has none.
int GetErrorMessageId(int category, int code);

struct ErrorBox {
    std::u16string caption;
    std::u16string text;  // the pair's string, then "\r\n(category, code)"
    UINT style;           // the icon; no button flags, so OK only
};

// The box of a pair. Only the low byte of warning counts: 0 shows the error
// icon, 1 the warning icon.
ErrorBox MakeErrorBox(int warning, int category, int code);
