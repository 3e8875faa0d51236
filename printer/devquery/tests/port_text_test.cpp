#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "monitor_address.h"
#include "port_text.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace devquery {
namespace {

TEST(PortText, HostFollowsTheTwoSlashes) {
    struct Case {
        const char16_t* text;
        const char16_t* host;
    };
    const Case cases[] = {
        {u"//[fe80::1]:9100", u"fe80::1"},
        {u"//printer-1.local/x", u"printer-1.local"},
        {u"IP_//192.168.0.5", u"192.168.0.5"},
        {u"socket://host_a%eth0", u"host_a%eth0"},
        {u"//fe80::1%2", u"fe80::1%2"},
        {u"//a'b", u"a"},
        {u"//a\"b", u"a"},
        {u"//a;b,c", u"a"},
        {u"//[::1", u"::1"},
        {u"x//a//b", u"a"},
        {u"//", u""},
        {u"//[", u""},
        {u"/a/b", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.text));
        EXPECT_EQ(HostOfPortText(c.text), c.host);
    }
}

}  // namespace
}  // namespace devquery

namespace devquery {
namespace {

// What the fake port library answers.
struct PortAnswer {
    BOOL result = TRUE;
    DWORD status = 1;
    std::vector<BYTE> bytes;  // the whole buffer, header included
};
PortAnswer g_answer;

BOOL FakeGetPort(const WCHAR*, DWORD* status, BYTE* buffer, DWORD size, DWORD* needed) {
    *needed = static_cast<DWORD>(g_answer.bytes.size());
    if (buffer == nullptr || size < g_answer.bytes.size()) return FALSE;
    std::copy(g_answer.bytes.begin(), g_answer.bytes.end(), buffer);
    *status = g_answer.status;
    return g_answer.result;
}

// A 4-byte header, the text and, when terminated, a zero unit. Written into a
// buffer of its final size: GCC 12 at -O3 wrongly reports an out-of-bounds
// move for a range inserted at the end of a small vector.
std::vector<BYTE> PortBuffer(std::u16string_view text, bool terminated = true) {
    constexpr std::size_t kHeader = 4;
    const std::size_t textBytes = text.size() * sizeof(char16_t);
    std::vector<BYTE> bytes(kHeader + textBytes + (terminated ? sizeof(char16_t) : 0), 0);
    std::fill_n(bytes.begin(), kHeader, BYTE{0xEE});
    std::memcpy(bytes.data() + kHeader, text.data(), textBytes);
    return bytes;
}

TEST(PortHost, HostOnlyFromTheMakersPorts) {
    struct Case {
        const char* what;
        PortAnswer answer;
        const char16_t* host;
    };
    const Case cases[] = {
        {"maker's port", {TRUE, 1, PortBuffer(u"IP_//10.0.0.7")}, u"10.0.0.7"},
        {"text fills the buffer", {TRUE, 1, PortBuffer(u"IP_//10.0.0.7", false)}, u"10.0.0.7"},
        {"odd size",
         {TRUE, 1,
          [] {
              auto b = PortBuffer(u"//h", false);
              b.push_back('x');
              return b;
          }()},
         u"h"},
        {"another maker's port", {TRUE, 0, PortBuffer(u"IP_//10.0.0.7")}, u""},
        {"look-up fails", {FALSE, 1, PortBuffer(u"IP_//10.0.0.7")}, u""},
        // Not a port of the port library: its monitor's address.
        {"unknown port", {TRUE, 1, {}}, u"monitor.example"},
        {"header only", {TRUE, 1, {1, 0, 0, 0}}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_answer = c.answer;
        EXPECT_EQ(PortHost(u"KELVO_1", &FakeGetPort, [] { return u"monitor.example"; }), c.host);
    }
}

}  // namespace
}  // namespace devquery

namespace devquery {
namespace {

// The monitor of the virtual printers' ports, as the spooler answers it.
TEST(MonitorAddress, AddressOfAPrintersPort) {
    testsupport::TempDir dir;
    printertest::UseNoCups(dir.path());
    printertest::WritePrintersConfig(
        "[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\naddress = 127.0.0.1\n"
        "[printer Loose]\ndriver = ORVEX Huemark 7150\n");
    const struct {
        const WCHAR* server;
        std::u16string port;
        std::u16string address;
    } cases[] = {
        {nullptr, u"kelvo://127.0.0.1/", u"127.0.0.1"},
        {u"\\\\localhost", u"kelvo://127.0.0.1/", u"127.0.0.1"},
        {nullptr, u"FILE:", u""},
        {nullptr, u"kelvo://10.9.9.9/", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.port));
        EXPECT_EQ(MonitorAddress(c.server, c.port), c.address);
    }
    printertest::RemovePrintersConfig();
}

}  // namespace
}  // namespace devquery
