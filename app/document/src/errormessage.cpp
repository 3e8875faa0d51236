#include "document/errormessage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "document/appresources.h"
#include "win32/text.h"

namespace {

// The application's own messages: each is shown by the string of its number.
constexpr std::array<int, 41> kOwnMessages = {
    101,   112,   141,   144,   147,   153,   154,   155,   156,   157,   158,
    159,   166,   167,   168,   169,   170,   184,   285,   528,   1202,  1203,
    1204,  1205,  1209,  1210,  10000, 10001, 10002, 10003, 10005, 10007, 10008,
    10009, 10010, 10011, 10013, 10014, 10016, 10017, 10504};

// The package library's result codes.
int PackageResultMessage(std::uint32_t code) {
    switch (code) {
        case 0x80030003u:  // path not found
        case 0x80070002u:  // file not found
        case 0x80070003u:  // path not found
            return 10000;
        case 0x80070005u:  // access denied
        case 0x8013150Au:
            return 10001;
        case 0x80131537u:  // bad format
            return 10003;
        default:
            return IDS_UNKNOWN_ERROR;
    }
}

// System error numbers whose cause a person can mend: a missing file or
// folder, a refused file, a full disk, a print queue or server that does not
// take the job.
int SystemErrorMessage(int code) {
    switch (code) {
        case 2:  // file not found
            return 10000;
        case 3:  // path not found
            return 10020;
        case 5:  // access denied
            return 10001;
        case 39:   // handle disk full
        case 112:  // disk full
            return 10021;
        case 21:  // the printer's queue is stopped or refuses jobs
            return 10520;
        case 1460:  // the print server did not answer in time
            return 10522;
        case 1722:  // the print server cannot be reached
            return 10523;
        case 1801:  // no such printer
            return 10524;
        default:
            return IDS_UNKNOWN_ERROR;
    }
}

}  // namespace

int GetErrorMessageId(int category, int code) {
    switch (category) {
        case 0:
            return std::find(kOwnMessages.begin(), kOwnMessages.end(), code) != kOwnMessages.end()
                       ? code
                       : IDS_UNKNOWN_ERROR;
        case 1:
            return code == 15 ? 10508 : code == 16 ? 10509 : IDS_UNKNOWN_ERROR;
        case 2:
            return code == 0 ? 10011 : code == 3 ? 509 : IDS_UNKNOWN_ERROR;
        case 3:
            return code == 151 ? 10007 : code == 152 ? 10003 : -1;
        case 5:
            // A password-protected document; a page or picture too large to draw.
            return code == 57474 ? 10007 : code == 12 ? 10031 : IDS_UNKNOWN_ERROR;
        case 6:
            return SystemErrorMessage(code);
        case 7:
            return PackageResultMessage(static_cast<std::uint32_t>(code));
        default:
            return IDS_UNKNOWN_ERROR;
    }
}

ErrorBox MakeErrorBox(int warning, int category, int code) {
    const int id = GetErrorMessageId(category, code);
    std::u16string text = id < 0 ? std::u16string() : fennoc::LoadAppString(static_cast<UINT>(id));
    text += u"\r\n(" + win32::Utf8ToUtf16(std::to_string(category)) + u", " +
            win32::Utf8ToUtf16(std::to_string(code)) + u")";
    const auto low = static_cast<UINT>(static_cast<unsigned int>(warning) & 0xFFu);
    return {fennoc::LoadAppString(IDS_APP_TITLE), std::move(text), low * 0x20u + MB_ICONERROR};
}
