#include "port_text.h"

#include <algorithm>
#include <vector>

namespace devquery {

namespace {

// Hyphen, full stop, colon, underscore and percent sign belong to a host
// (names, IPv4 and IPv6 addresses with a zone).
constexpr std::u16string_view kDelimiters = u"~!@#$^&*()=+[]{}\\|;,<>/'\"";
// The port library's status for a port of the maker's.
constexpr DWORD kMakersPort = 1;
// The port text starts after a four-byte header.
constexpr std::size_t kPortTextOffset = 4;

}  // namespace

std::u16string HostOfPortText(std::u16string_view text) {
    const std::size_t slashes = text.find(u"//");
    if (slashes == std::u16string_view::npos) return {};
    text.remove_prefix(slashes + 2);
    if (!text.empty() && text.front() == u'[') text.remove_prefix(1);
    return std::u16string(text.substr(0, text.find_first_of(kDelimiters)));
}

std::u16string PortHost(const std::u16string& portName, GetPortFunction getPort,
                        const MonitorAddressFunction& monitorAddress) {
    DWORD status = 0;
    DWORD needed = 0;
    getPort(portName.c_str(), &status, nullptr, 0, &needed);
    if (needed == 0) return monitorAddress();
    if (needed <= kPortTextOffset) return {};
    std::vector<BYTE> buffer(needed);
    status = 0;
    if (!getPort(portName.c_str(), &status, buffer.data(), needed, &needed) ||
        status != kMakersPort) {
        return {};
    }
    // The text ends at its terminator or at the end of the buffer.
    std::u16string text((buffer.size() - kPortTextOffset) / sizeof(WCHAR), u'\0');
    std::copy_n(buffer.begin() + kPortTextOffset, text.size() * sizeof(WCHAR),
                reinterpret_cast<BYTE*>(text.data()));
    text.resize(std::min(text.find(u'\0'), text.size()));
    return HostOfPortText(text);
}

}  // namespace devquery
