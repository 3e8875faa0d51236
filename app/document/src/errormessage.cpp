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
constexpr std::array<int, 44> kOwnMessages = {
    101,   112,   141,   144,   147,   153,   154,   155,   156,   157,   158,
    159,   166,   167,   168,   169,   170,   171,   172,   184,   285,   528,
    1202,  1203,  1204,  1205,  1209,  1210,  10000, 10001, 10002, 10003, 10005,
    10007, 10008, 10009, 10010, 10011, 10013, 10014, 10016, 10017, 10018, 10504};

// A code's message from a table of (code, string id); fallback otherwise.
template <typename Code, std::size_t N>
int FromTable(const std::array<std::pair<Code, int>, N>& table, Code code, int fallback) {
    const auto* found = std::find_if(table.begin(), table.end(),
                                     [code](const auto& row) { return row.first == code; });
    return found != table.end() ? found->second : fallback;
}

// The platform's internal codes.
constexpr std::array<std::pair<int, int>, 12> kInternalMessages = {{
    {0, 10530},   // a step of a print path failed
    {2, 10531},   // not found in the package
    {4, 10532},   // a value outside its set
    {6, 10533},   // the print job could not be started or ended
    {7, 10534},   // a required part is missing
    {9, 10535},   // the component services did not start
    {10, 10536},  // the package runtime did not start
    {11, 10537},  // the build information library is incomplete
    {13, 10538},  // a printer composition value not allowed
    {14, 10539},  // the PDF document does not permit printing
    {15, 10508},  // a variable-mail document has too few pages
    {16, 10509},  // an enclosure document has more pages than allowed
}};

// The document converter's codes.
constexpr std::array<std::pair<int, int>, 14> kConverterMessages = {{
    {151, 10007},  // protected by a password
    {152, 10003},  // not a document the converter reads
    {153, 10540},  // the converter is busy
    {170, 10541},  // its settings are missing
    {171, 10541},  // its settings are out of range
    {172, 10542},  // the office converter is not installed
    {173, 10543},  // time-out
    {174, 10544},  // the converter stopped abnormally
    {175, 10545},  // no PDF written
    {176, 10000},  // the source file does not exist
    {177, 10546},  // the PDF cannot be put at its path
    {178, 10532},  // an empty path or a value out of range
    {179, 10547},  // private folder, process start or memory
    {180, 10016},  // the printer's settings
}};

// The package library's result codes, compared as unsigned 32-bit values.
constexpr std::array<std::pair<std::uint32_t, int>, 13> kPackageMessages = {{
    {0x80030003u, 10000},  // path not found
    {0x80070002u, 10000},  // file not found
    {0x80070003u, 10000},  // path not found
    {0x80070005u, 10001},  // access denied
    {0x8013150Au, 10001},
    {0x80131537u, 10003},  // bad format
    {0x80070020u, 10009},  // in use by another process
    {0x8002802Bu, 10531},  // no element answers the look-up
    {0x800700B7u, 10548},  // the name is already taken
    {0x8007000Eu, 10549},  // out of memory
    {0x80070057u, 10532},  // invalid argument
    {0x80040154u, 10510},  // the package runtime is not registered
    {0x80070070u, 10021},  // disk full
}};

// System error numbers whose cause a person can mend: a missing file or
// folder, a refused file, a full disk, a print queue or server that does not
// take the job.
constexpr std::array<std::pair<int, int>, 14> kSystemMessages = {{
    {2, 10000},     // file not found
    {3, 10020},     // path not found
    {5, 10001},     // access denied
    {8, 10549},     // not enough memory
    {12, 10549},    // not enough memory (run-time error number)
    {21, 10520},    // the printer's queue is stopped or refuses jobs
    {32, 10009},    // the file is in use
    {36, 10550},    // a name too long (run-time error number)
    {39, 10021},    // handle disk full
    {112, 10021},   // disk full
    {206, 10550},   // a file name or path too long
    {1460, 10522},  // the print server did not answer in time
    {1722, 10523},  // the print server cannot be reached
    {1801, 10524},  // no such printer
}};

}  // namespace

int GetErrorMessageId(int category, int code) {
    switch (category) {
        case 0:
            return std::find(kOwnMessages.begin(), kOwnMessages.end(), code) != kOwnMessages.end()
                       ? code
                       : IDS_UNKNOWN_ERROR;
        case 1:
            return FromTable(kInternalMessages, code, IDS_UNKNOWN_ERROR);
        case 2:
            return code == 0 ? 10011 : code == 3 ? 509 : IDS_UNKNOWN_ERROR;
        case 3:
            return FromTable(kConverterMessages, code, IDS_UNKNOWN_ERROR);
        case 5:
            // A password-protected document; a page or picture too large to
            // draw; a page that takes too long to draw.
            return code == 57474 ? 10007
                   : code == 12  ? 10031
                   : code == 13  ? 10032
                                 : IDS_UNKNOWN_ERROR;
        case 6:
            return FromTable(kSystemMessages, code, IDS_UNKNOWN_ERROR);
        case 7:
            return FromTable(kPackageMessages, static_cast<std::uint32_t>(code), IDS_UNKNOWN_ERROR);
        case 8:
            return 10551;  // the printer query failed
        case 9:
            return 10014;  // no print settings for the printer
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
