#include "eucjpguess.h"

#include <algorithm>
#include <cstddef>

namespace {

// How much clearer the code page's reading must look garbled.
constexpr int kFarLikelier = 2;
// What real text all but never holds counts twice.
constexpr int kStrong = 2;

enum class Width { None, Half, Full };

// What a reading shows that real text seldom holds.
struct Oddness {
    int count = 0;
    Width last = Width::None;

    // The next character, of a width: half-width kana directly beside a
    // full-width character count.
    void Next(Width width) {
        if (width != Width::None && last != Width::None && width != last) ++count;
        last = width;
    }
};

unsigned At(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool IsCodePageLead(unsigned b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsHalfWidthKana(unsigned b) {
    return b >= 0xA1 && b <= 0xDF;
}

// The half-width full stop, brackets and comma.
bool IsHalfWidthPunctuation(unsigned b) {
    return b >= 0xA1 && b <= 0xA4;
}

// U, ka to to, ha to ho take the voiced sound mark; ha to ho the
// semi-voiced one.
bool TakesSoundMark(unsigned kana, unsigned mark) {
    const bool ha = kana >= 0xCA && kana <= 0xCE;
    if (mark == 0xDF) return ha;
    return ha || kana == 0xB3 || (kana >= 0xB6 && kana <= 0xC4);
}

bool IsSoundMark(unsigned b) {
    return b == 0xDE || b == 0xDF;
}

int CodePageOddness(std::string_view bytes) {
    Oddness odd;
    unsigned kanaBefore = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned b = At(bytes, i);
        if (IsHalfWidthKana(b)) {
            if (IsHalfWidthPunctuation(b)) ++odd.count;
            if (IsSoundMark(b) && !TakesSoundMark(kanaBefore, b)) odd.count += kStrong;
            odd.Next(Width::Half);
            kanaBefore = b;
            ++i;
            continue;
        }
        kanaBefore = 0;
        const bool pair = IsCodePageLead(b) && i + 1 < bytes.size();
        odd.Next(pair ? Width::Full : Width::None);
        i += pair ? 2 : 1;
    }
    return odd.count;
}

// Rows of the main set that no text uses: 9 to 12, 14, 15 and 85 to 94.
bool IsUnusedRow(unsigned lead) {
    return (lead >= 0xA9 && lead <= 0xAF && lead != 0xAD) || lead >= 0xF5;
}

// The length of the EUC-JP character at bytes[i]; 0 when none starts there.
// kanji is set for a two-byte character of the main set.
std::size_t EucJpCharLength(std::string_view bytes, std::size_t i, bool& kanji) {
    const auto inRow = [&](std::size_t k, unsigned low, unsigned high) {
        return k < bytes.size() && At(bytes, k) >= low && At(bytes, k) <= high;
    };
    const unsigned lead = At(bytes, i);
    kanji = false;
    if (lead < 0x80) return 1;
    if (lead == 0x8E) return inRow(i + 1, 0xA1, 0xDF) ? 2 : 0;  // half-width katakana
    if (lead == 0x8F) return inRow(i + 1, 0xA1, 0xFE) && inRow(i + 2, 0xA1, 0xFE) ? 3 : 0;
    if (lead < 0xA1 || lead == 0xFF || !inRow(i + 1, 0xA1, 0xFE)) return 0;
    kanji = true;
    return 2;
}

int EucJpOddness(std::string_view bytes) {
    Oddness odd;
    for (std::size_t i = 0; i < bytes.size();) {
        bool kanji = false;
        const std::size_t length = std::max<std::size_t>(EucJpCharLength(bytes, i, kanji), 1);
        const unsigned lead = At(bytes, i);
        if (lead == 0x8E) {
            odd.Next(Width::Half);
        } else if (lead == 0x8F || (kanji && IsUnusedRow(lead))) {
            odd.count += kStrong;
            odd.Next(Width::Full);
        } else {
            odd.Next(kanji ? Width::Full : Width::None);
        }
        i += length;
    }
    return odd.count;
}

}  // namespace

bool LooksLikeEucJp(std::string_view bytes) {
    bool anyKanji = false;
    for (std::size_t i = 0; i < bytes.size();) {
        bool kanji = false;
        const std::size_t length = EucJpCharLength(bytes, i, kanji);
        if (length == 0) return false;
        anyKanji = anyKanji || kanji;
        i += length;
    }
    return anyKanji;
}

bool FarLikelierEucJp(std::string_view bytes) {
    return CodePageOddness(bytes) >= EucJpOddness(bytes) + kFarLikelier;
}
