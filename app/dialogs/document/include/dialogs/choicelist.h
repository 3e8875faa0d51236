// A list control as the document dialogs keep it: the entries (a string id
// each, with the value it stands for), the selected entry and whether the
// control is enabled and shown. The window copies it into its combo box and
// reports the user's choice back by entry index.
#pragma once

#include <array>
#include <vector>

#include "document/resourceids.h"
#include "vqdlib/types.h"
#include "win32/base.h"
#include "win32/msgbox.h"

namespace dialogs {

// OK's verdict: 0 closes the dialog, any other value is the message code
// (category 0) to show with the dialog left open.
inline constexpr int kOkAccepted = 0;
// Envelopes and enclosures would compete for a tray.
inline constexpr int ERR_TRAY_CONFLICT = 10013;

inline constexpr int kNoSelection = -1;

struct ListEntry {
    int value;
    UINT textId;
};

class ChoiceList {
public:
    void Clear() noexcept;
    void Append(int value, UINT textId);
    // An index outside the entries leaves no entry selected, as a combo box
    // does.
    void SelectIndex(int index) noexcept;
    // The first entry of the value; none selected when no entry has it.
    void SelectValue(int value) noexcept;
    int Selection() const noexcept { return m_selection; }
    // The selected entry's value; fallback when none is selected.
    int SelectedValueOr(int fallback) const noexcept;
    const std::vector<ListEntry>& Entries() const noexcept { return m_entries; }

    bool enabled = true;
    bool shown = true;

private:
    std::vector<ListEntry> m_entries;
    int m_selection = kNoSelection;
};

// Trays 0 (automatic) to 4 and the texts that name them.
inline constexpr int kTrayCount = 5;
inline constexpr UINT IDS_TRAY_AUTO = 485;
inline constexpr UINT IDS_TRAY_1 = 487;
inline constexpr UINT IDS_TRAY_2 = 488;
inline constexpr UINT IDS_TRAY_3 = 489;
// Media 0 to 5 are named by 492 to 497; the sixth only on printers that
// offer it.
inline constexpr UINT IDS_MEDIA_FIRST = 492;
inline constexpr int kMediaCount = 5;

using TrayOffer = std::array<bool, kTrayCount>;
inline constexpr TrayOffer kEveryTray = {true, true, true, true, true};

UINT TrayNameId(int tray, bool tray4Option);
// The offered trays in order 0 to 4, nothing selected.
void FillTrayList(ChoiceList& list, const TrayOffer& offered, bool tray4Option);
// Media 0 to 4, and 5 with the sixth media; nothing selected.
void FillMediaList(ChoiceList& list, bool sixthMedia);

// Envelope and enclosure on one fixed tray.
bool TraysConflict(int envelopeTray, int enclosureTray);

}  // namespace dialogs
