// The network address a printer's port names: a device URI of a network
// scheme, or a virtual printer's "kelvo://" port. Shared by the port monitor
// and the port library so that both read a port the same way.
#pragma once

#include <string_view>

#include "spooler/export.h"

namespace spooler {

struct NetworkPort {
    std::u16string_view scheme;
    std::u16string_view host;  // as the port writes it: an IPv6 address in brackets

    // The host as an address to connect to (an IPv6 address without brackets).
    std::u16string_view Address() const {
        return host.starts_with(u'[') ? host.substr(1, host.size() - 2) : host;
    }
};

// Splits "scheme://[user@]host[:port][/path]"; false (port untouched) when
// the scheme is not a network one or there is no host. The views point into
// portName.
SPOOLER_API bool SplitNetworkPort(std::u16string_view portName, NetworkPort& port) noexcept;

}  // namespace spooler
