// EUC-JP told from the Japanese code page (932) by the bytes alone: many
// short texts read as both, and each reading of the other encoding's text
// shows characters that real text seldom holds.
#pragma once

#include <string_view>

// Whether the bytes read as EUC-JP text holding a character of its two-byte
// main set.
bool LooksLikeEucJp(std::string_view bytes);

// Whether bytes that read both as code page 932 and as EUC-JP are far
// likelier EUC-JP: the code page's reading shows clearly more of what a
// garbled reading shows (half-width katakana beside full-width characters,
// a sound mark after a kana that takes none, half-width punctuation) than
// the EUC-JP reading shows of its own (half-width katakana beside kanji,
// characters of rows no text uses, the supplementary set).
bool FarLikelierEucJp(std::string_view bytes);
