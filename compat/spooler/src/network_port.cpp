#include "spooler/network_port.h"

namespace spooler {
namespace {

constexpr std::u16string_view kNetworkSchemes[] = {u"socket", u"ipp", u"ipps", u"http",
                                                   u"https",  u"lpd", u"kelvo"};

bool IsNetworkScheme(std::u16string_view scheme) {
    for (const std::u16string_view known : kNetworkSchemes) {
        if (scheme == known) return true;
    }
    return false;
}

}  // namespace

bool SplitNetworkPort(std::u16string_view portName, NetworkPort& port) noexcept {
    const auto separator = portName.find(u"://");
    if (separator == std::u16string_view::npos) return false;
    const std::u16string_view scheme = portName.substr(0, separator);
    if (!IsNetworkScheme(scheme)) return false;
    std::u16string_view authority = portName.substr(separator + 3);
    authority = authority.substr(0, authority.find_first_of(u"/?#"));
    if (const auto at = authority.rfind(u'@'); at != std::u16string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::u16string_view host;
    if (authority.starts_with(u'[')) {
        const auto close = authority.find(u']');
        if (close == std::u16string_view::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(u':'));
    }
    if (host.empty() || host == u"[]") return false;
    port = {scheme, host};
    return true;
}

}  // namespace spooler
