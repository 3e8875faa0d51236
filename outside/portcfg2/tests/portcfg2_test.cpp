// Port texts of the virtual printers' ports and of CUPS queues' device URIs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "port_text.h"
#include "portcfg2/portcfg2.h"
#include "spooler/printer.h"
#include "testsupport/cupsd.h"
#include "testsupport/printer_env.h"
#include "testsupport/spooler_listing.h"
#include "testsupport/tempdir.h"

namespace {

// The cases check that user info, port number, path and query are dropped and that an IPv6 host
// keeps its brackets; a non-network scheme, a missing host, an unclosed bracket or an empty host
// all give empty text.
TEST(PortTextTest, SchemeAndHostOfNetworkPorts) {
    const struct {
        const char16_t* port;
        const char16_t* text;
    } cases[] = {
        {u"socket://printer-1.example:9100", u"socket://printer-1.example/"},
        {u"ipp://qs-host.example/ipp/print", u"ipp://qs-host.example/"},
        {u"ipps://user@[fe80::1]:631/q", u"ipps://[fe80::1]/"},
        {u"lpd://192.0.2.7/queue?x=1", u"lpd://192.0.2.7/"},
        {u"kelvo://qs.example/", u"kelvo://qs.example/"},
        {u"kelvo://[fe80::7]/", u"kelvo://[fe80::7]/"},
        {u"usb://Maker/Model?serial=1", u""},
        {u"FILE:", u""},
        {u"socket://", u""},
        {u"socket://[fe80::1", u""},
        {u"socket://:9100", u""},
    };
    for (const auto& c : cases) {
        // The pointer difference is the case's index, so a failure names which row broke.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(portcfg2::PortText(c.port), c.text);
    }
}

// Starting status at 99 shows whether the final call actually wrote it.
struct Port {
    BOOL ok = FALSE;
    DWORD status = 99;
    DWORD needed = 0;
    DWORD error = 0;
    std::u16string text;
};

// The two calls of a caller: the size, then the text.
Port GetPort(const WCHAR* name) {
    Port port;
    // The probing calls write this separate variable, so port.status holds only the successful
    // call's value.
    DWORD status = 99;
    if (OrvexGetPortW(name, &status, nullptr, 0, &port.needed))
        return port;  // never with no buffer
    port.error = GetLastError();
    // A needed of 0 means the call failed before sizing, such as on an unknown port, so that error
    // is returned as it stands.
    if (port.needed == 0) return port;
    EXPECT_EQ(port.error, ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> buffer(port.needed);
    // A buffer one byte short must still be refused.
    EXPECT_FALSE(OrvexGetPortW(name, &status, buffer.data(), port.needed - 1, &port.needed));
    port.ok = OrvexGetPortW(name, &port.status, buffer.data(), port.needed, &port.needed);
    if (port.ok) {
        DWORD recordSize = 0;
        std::memcpy(&recordSize, buffer.data(), sizeof(recordSize));
        // The record opens with its own total size, which must match needed.
        EXPECT_EQ(recordSize, port.needed);
        port.text.assign(reinterpret_cast<const char16_t*>(buffer.data() + 4));
        EXPECT_EQ(port.needed, 4 + (port.text.size() + 1) * 2);
    }
    return port;
}

// The tests expect Office QS and Loose to count as the maker's and Other not; Loose has no
// address, so its port is FILE:.
const std::string kPrinters =
    "[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\naddress = qs.example\n"
    "[printer Other]\ndriver = Plain Test Printer\naddress = other.example\n"
    "[printer Loose]\ndriver = ORVEX Huemark 7150\n";

class PortTest : public ::testing::Test {
protected:
    // Each test starts from kPrinters in its own temporary directory.
    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        printertest::WritePrintersConfig(kPrinters);
    }
    testsupport::TempDir m_dir;
};

TEST_F(PortTest, VirtualPrintersPorts) {
    const Port office = GetPort(u"kelvo://qs.example/");
    EXPECT_TRUE(office.ok);
    EXPECT_EQ(office.status, 1u);
    EXPECT_EQ(office.text, u"kelvo://qs.example/");

    const Port other = GetPort(u"kelvo://other.example/");
    EXPECT_TRUE(other.ok);
    EXPECT_EQ(other.status, 0u);
    EXPECT_EQ(other.text, u"kelvo://other.example/");

    // The family printer without an address prints to a file: no host.
    const Port loose = GetPort(u"FILE:");
    EXPECT_TRUE(loose.ok);
    // The port is found, so the call succeeds with empty text: needed is 4 + 2 = 6 bytes.
    EXPECT_EQ(loose.status, 1u);
    EXPECT_EQ(loose.text, u"");

    // kPrinters names no PDFDRV: printer, yet ok requires some listed printer to use it; status 0
    // means none of them is the maker's.
    const Port pdf = GetPort(u"PDFDRV:");
    EXPECT_TRUE(pdf.ok);
    EXPECT_EQ(pdf.status, 0u);
}

// A printer added while the printers are read leaves the ports known; the
// next read has the new printer's port.
TEST_F(PortTest, APrinterAddedWhileThePrintersAreReadLeavesThePortsKnown) {
    {
        // The callback rewrites the config while the printers are being read, and Asks() checks
        // that it ran once.
        const printertest::ListingWatch watch([] {
            printertest::WritePrintersConfig(
                kPrinters +
                "[printer Added]\ndriver = ORVEX VELTRIM QS5250\naddress = added.example\n");
        });
        DWORD needed = 0;
        // A null status is accepted; only portName and needed are required.
        EXPECT_FALSE(OrvexGetPortW(u"kelvo://qs.example/", nullptr, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        EXPECT_GT(needed, 0u);
        EXPECT_EQ(watch.Asks(), 1);
    }
    // Once the watch ends, a fresh read includes the added printer's port.
    const Port added = GetPort(u"kelvo://added.example/");
    EXPECT_TRUE(added.ok);
    EXPECT_EQ(added.status, 1u);
}

TEST_F(PortTest, UnknownPortsHaveNoText) {
    const Port unknown = GetPort(u"kelvo://nowhere.example/");
    EXPECT_FALSE(unknown.ok);
    // needed stays 0 because it is cleared before the port lookup fails.
    EXPECT_EQ(unknown.needed, 0u);
    EXPECT_EQ(unknown.error, ERROR_UNKNOWN_PORT);
    // Starting at 5 shows that needed is cleared even when the name is null.
    DWORD needed = 5;
    EXPECT_FALSE(OrvexGetPortW(nullptr, nullptr, nullptr, 0, &needed));
    EXPECT_EQ(needed, 0u);
}

TEST(CupsPortTest, QueuesPortsFromTheirDeviceUris) {
    testsupport::TempDir dir;
    printertest::PrivateCupsd cupsd(dir.path());
    std::string reason;
    ASSERT_TRUE(cupsd.Start(reason)) << reason;
    ASSERT_TRUE(cupsd.AddQueue("plain", "socket://printer-1.example:9100", "Plain Test Printer",
                               "Plain queue"))
        << cupsd.Log();
    ASSERT_TRUE(cupsd.AddQueue("bound", "ipp://user:secret@[fe80::2]:631/ipp/print",
                               "ORVEX Huemark QT 80", "Bound queue"))
        << cupsd.Log();
    // With the config removed, only the private cupsd's queues supply ports.
    printertest::RemovePrintersConfig();

    const Port plain = GetPort(u"socket://printer-1.example:9100");
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.status, 0u);
    EXPECT_EQ(plain.text, u"socket://printer-1.example/");
    // The port is named without the URI's credentials.
    EXPECT_FALSE(GetPort(u"ipp://user:secret@[fe80::2]:631/ipp/print").ok);
    // The text drops the port and the path; status 1 comes from the queue's ORVEX driver.
    const Port bound = GetPort(u"ipp://[fe80::2]:631/ipp/print");
    EXPECT_TRUE(bound.ok);
    EXPECT_EQ(bound.status, 1u);
    EXPECT_EQ(bound.text, u"ipp://[fe80::2]/");
}

}  // namespace
