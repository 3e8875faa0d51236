/*
 * Keeps a recent-text list per profile section. The first kStoredHistoryEntries entries are stored
 * as Text1, Text2 and so on, and the defaults follow them and are never written back. Push moves a
 * text to the front, shifting stored entries down and writing each changed slot.
 */
#include "fennocshell/texthistory.h"

#include <algorithm>
#include <utility>

namespace shell {

namespace {

std::u16string TextEntryName(std::size_t index) {
    // Index 0 gives "Text1".
    return u"Text" + std::u16string(1, static_cast<char16_t>(u'1' + index));
}

}  // namespace

TextHistory::TextHistory(std::u16string section, const std::vector<std::u16string>& defaults,
                         ProfileStore& store)
    : m_section(std::move(section)), m_store(store) {
    for (std::size_t i = 0; i < kStoredHistoryEntries; ++i) {
        // Empty stored slots are kept, so the defaults always start at index
        // kStoredHistoryEntries.
        m_entries.push_back(m_store.Read(m_section, TextEntryName(i)));
    }
    m_entries.insert(m_entries.end(), defaults.begin(), defaults.end());
}

void TextHistory::Push(std::u16string_view text) {
    const auto found = std::find(m_entries.begin(), m_entries.end(), text);
    const auto index = static_cast<std::size_t>(found - m_entries.begin());
    // Nothing changes when the text is already first, or when it matches only a default beyond the
    // stored slots.
    if (index == 0 || (found != m_entries.end() && index >= kStoredHistoryEntries)) return;
    // A text not yet stored drops the last stored entry.
    const std::size_t from = std::min(index, kStoredHistoryEntries - 1);
    // With stored a, b, c, Push("c") gives from 2: c's slot takes b, b's slot takes a, and c goes
    // first, giving c, a, b.
    for (std::size_t k = from; k >= 1; --k) {
        m_entries[k] = m_entries[k - 1];
        Store(k);
    }
    m_entries[0] = std::u16string(text);
    Store(0);
}

void TextHistory::Store(std::size_t index) {
    m_store.Write(m_section, TextEntryName(index), m_entries[index]);
}

TextHistories LoadTextHistories(ProfileStore& store, std::u16string prefixDefault,
                                std::u16string suffixDefault1, std::u16string suffixDefault2,
                                bool japanese) {
    if (!japanese) {
        // Outside Japanese, the suffix defaults stay in the list as empty entries.
        suffixDefault1.clear();
        suffixDefault2.clear();
    }
    return TextHistories{
        TextHistory(kPrefixSection, {std::move(prefixDefault)}, store),
        TextHistory(kSuffixSection, {std::move(suffixDefault1), std::move(suffixDefault2)}, store),
    };
}

}  // namespace shell
