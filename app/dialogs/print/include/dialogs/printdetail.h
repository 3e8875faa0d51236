// The detail dialog of the print settings: seven detail values, chosen
// through radios and three combos whose entries depend on the printer's
// driver and the print-mode combo. Detail 5 always names an entry of the
// full four-entry list and detail 7 one of the full seven-entry list,
// whatever shorter list the combo shows.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "win32/base.h"

namespace dialogs {

// Detail 1 to detail 7 at indexes 0 to 6.
using PrintDetails = std::array<int, 7>;
constexpr PrintDetails kInitialDetails = {0, 0, 0, 0, 0, 0, 3};

// String ids the driver name is tested against.
constexpr UINT IDS_DETAIL_DRIVER_A = 123;
constexpr UINT IDS_DETAIL_DRIVERS_B[] = {60007, 60008, 60009};

struct DetailFlags {
    bool a = false;  // the driver name contains string 123
    bool b = false;  // it contains string 60007, 60008 or 60009
    bool c = false;  // the print-mode combo stands at position 2
};
DetailFlags DetailFlagsOf(std::u16string_view driverName, int printModePosition);
// Whether the driver name contains one of strings 60007 to 60009.
bool IsDetailTwoDriver(std::u16string_view driverName);

class PrintDetailModel {
public:
    // The dialog opening: combos filled and selected, detail 5 fitted to
    // the shorter lists, the rule of combo 1084 applied once.
    PrintDetailModel(const PrintDetails& details, DetailFlags flags);

    // String ids of the entries of combos 1083, 1084 and 1088.
    const std::vector<UINT>& Entries1083() const noexcept { return m_entries1083; }
    const std::vector<UINT>& Entries1084() const noexcept { return m_entries1084; }
    const std::vector<UINT>& Entries1088() const noexcept { return m_entries1088; }
    // The positions the combos open at.
    int Selection1083() const noexcept { return m_selection1083; }
    int Selection1084() const noexcept { return m_selection1084; }
    int Selection1088() const noexcept { return m_selection1088; }
    // Radios 1078 and 1079 (detail 1) are shown, or else the group 60005
    // (detail 2) with controls 60004 and 60006; the focus goes to the
    // first shown group.
    bool ShowsDetailTwo() const noexcept { return m_flags.b && !m_flags.a; }
    bool IsRadio1081Enabled() const noexcept { return m_bRadio1081; }

    // Details 1 to 3 from their radio groups (value: the radio's position).
    void SetDetail(int detail, int value);
    int GetDetail(int detail) const { return m_details.at(static_cast<std::size_t>(detail - 1)); }
    // Combo 1084 changed to position.
    void OnSelect1084(int position);
    // OK with the combos' positions (-1: none, the detail kept).
    void Ok(int position1083, int position1084, int position1088);

    const PrintDetails& GetDetails() const noexcept { return m_details; }
    DetailFlags GetFlags() const noexcept { return m_flags; }

private:
    int& Detail(int detail) { return m_details.at(static_cast<std::size_t>(detail - 1)); }

    PrintDetails m_details;
    DetailFlags m_flags;
    std::vector<UINT> m_entries1083;
    std::vector<UINT> m_entries1084;
    std::vector<UINT> m_entries1088;
    int m_selection1083 = 0;
    int m_selection1084 = 0;
    int m_selection1088 = 0;
    bool m_bRadio1081 = true;
};

}  // namespace dialogs
