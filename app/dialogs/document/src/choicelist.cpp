/*
 * Keeps a drop-down list's entries and selection apart from its window, and fills the tray and
 * media lists the dialogs share. A list holds (value, text id) pairs and at most one selected
 * index. Reading the selection falls back to a value the caller supplies when nothing is selected.
 */
#include "dialogs/choicelist.h"

namespace dialogs {

void ChoiceList::Clear() noexcept {
    m_entries.clear();
    m_selection = kNoSelection;
}

void ChoiceList::Append(int value, UINT textId) {
    m_entries.push_back({value, textId});
}

// An index outside the entries, negative ones included, leaves no selection rather than a stale
// one.
void ChoiceList::SelectIndex(int index) noexcept {
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < m_entries.size();
    m_selection = inside ? index : kNoSelection;
}

// The first entry holding the value is selected. With no such entry nothing is, so SelectedValueOr
// then returns its fallback.
void ChoiceList::SelectValue(int value) noexcept {
    m_selection = kNoSelection;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].value == value) {
            m_selection = static_cast<int>(i);
            return;
        }
    }
}

int ChoiceList::SelectedValueOr(int fallback) const noexcept {
    if (m_selection == kNoSelection) return fallback;
    return m_entries[static_cast<std::size_t>(m_selection)].value;
}

// Tray 0, and any number outside 1 to 4, reads as automatic.
UINT TrayNameId(int tray, bool tray4Option) {
    switch (tray) {
        case 1:
            return IDS_TRAY_1;
        case 2:
            return IDS_TRAY_2;
        case 3:
            return IDS_TRAY_3;
        case 4:
            return tray4Option ? IDS_TRAY_4_OPTION : IDS_TRAY_4;
        default:
            return IDS_TRAY_AUTO;
    }
}

// Entries keep their tray number as value, so a tray that is not offered leaves a gap: offering
// trays 0, 2 and 3 gives indices 0 to 2 holding values 0, 2 and 3.
void FillTrayList(ChoiceList& list, const TrayOffer& offered, bool tray4Option) {
    list.Clear();
    for (int tray = 0; tray < kTrayCount; ++tray) {
        if (offered[static_cast<std::size_t>(tray)])
            list.Append(tray, TrayNameId(tray, tray4Option));
    }
}

void FillMediaList(ChoiceList& list, bool sixthMedia) {
    list.Clear();
    // Text ids run consecutively from IDS_MEDIA_FIRST, with one more when the sixth media is
    // offered.
    const int count = sixthMedia ? kMediaCount + 1 : kMediaCount;
    for (int media = 0; media < count; ++media) {
        list.Append(media, IDS_MEDIA_FIRST + static_cast<UINT>(media));
    }
}

// Two automatic trays do not compete; any other shared tray does.
bool TraysConflict(int envelopeTray, int enclosureTray) {
    return envelopeTray != INPUTTRAY_AUTO && envelopeTray == enclosureTray;
}

}  // namespace dialogs
