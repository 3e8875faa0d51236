/*
 * Builds the detail dialog's state from the stored details and three flags taken from the driver
 * name and the print mode. The constructor picks each combo's entries from the flags and moves
 * detail 5 into the range its combo offers. OnSelect1084 then decides whether radio 1081 is
 * available, and Ok writes the combo positions back, mapping them to stored values where a list
 * differs from the stored numbering.
 */
#include "dialogs/printdetail.h"

#include <string>

#include "document/appresources.h"

namespace dialogs {

namespace {

bool ContainsString(std::u16string_view text, UINT id) {
    const std::u16string part = fennoc::LoadAppString(id);
    // An id whose text is empty never matches, instead of matching every name.
    return !part.empty() && text.find(part) != std::u16string_view::npos;
}

constexpr int kPrintModePositionC = 2;

}  // namespace

bool IsDetailTwoDriver(std::u16string_view driverName) {
    for (const UINT id : IDS_DETAIL_DRIVERS_B) {
        if (ContainsString(driverName, id)) return true;
    }
    return false;
}

DetailFlags DetailFlagsOf(std::u16string_view driverName, int printModePosition) {
    return {ContainsString(driverName, IDS_DETAIL_DRIVER_A), IsDetailTwoDriver(driverName),
            printModePosition == kPrintModePositionC};
}

PrintDetailModel::PrintDetailModel(const PrintDetails& details, DetailFlags flags)
    : m_details(details), m_flags(flags) {
    const bool shortModes = flags.c;
    m_entries1083 = shortModes && !flags.a ? std::vector<UINT>{377, 600, 601}
                                           : std::vector<UINT>{377, 378, 379};
    m_entries1088 = flags.a ? std::vector<UINT>{383, 1130, 384, 1129, 385}
                            : std::vector<UINT>{382, 383, 1130, 384, 1129, 385, 386};
    int& detail5 = Detail(5);
    if (flags.a) {
        m_entries1084 = {380, 381};
        // The combo has only two entries, so any larger stored value shows as position 1, and Ok
        // stores position 1 as 2.
        if (detail5 > 1) detail5 = 1;
    } else if (flags.b && flags.c) {
        m_entries1084 = {380, 60003};
        // With {380, 60003}, stored 1 and 2 fall to position 0 and anything higher falls to 1. Ok
        // stores position 1 as 3, so a stored 3 survives the round trip.
        if (detail5 == 1 || detail5 == 2) {
            detail5 = 0;
        } else if (detail5 > 2) {
            detail5 = 1;
        }
    } else if (flags.b) {
        m_entries1084 = {380, 602, 381, 60003};
    } else if (flags.c) {
        m_entries1084 = {380};
        if (detail5 > 0) detail5 = 0;
    } else {
        m_entries1084 = {380, 602, 381};
    }
    m_selection1083 = Detail(4);
    m_selection1084 = detail5;
    // The a list lacks the first entry 382, so stored value 3 (entry 384) is position 2 there, and
    // Ok adds the 1 back.
    m_selection1088 = flags.a ? Detail(7) - 1 : Detail(7);
    OnSelect1084(m_selection1084);
}

void PrintDetailModel::SetDetail(int detail, int value) {
    if (detail >= 1 && detail <= 3) Detail(detail) = value;
}

void PrintDetailModel::OnSelect1084(int position) {
    Detail(5) = position;
    if (m_flags.a) {
        m_bRadio1081 = position == 0;
    } else {
        m_bRadio1081 = m_flags.c || position != 2;
    }
    // The second radio of detail 3 passes to the third when it goes.
    if (!m_bRadio1081 && Detail(3) == 1) Detail(3) = 2;
}

void PrintDetailModel::Ok(int position1083, int position1084, int position1088) {
    // A negative position means no selection and leaves its detail unchanged.
    if (position1083 >= 0) Detail(4) = position1083;
    if (position1084 >= 0) Detail(5) = position1084;
    int& detail5 = Detail(5);
    if (m_flags.a) {
        if (position1088 >= 0) Detail(7) = position1088 + 1;
        if (detail5 == 1) detail5 = 2;
    } else {
        if (position1088 >= 0) Detail(7) = position1088;
        if (m_flags.b && m_flags.c && detail5 > 0) detail5 = 3;
    }
}

}  // namespace dialogs
