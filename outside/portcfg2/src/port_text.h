// The port text of a port name: for a network port (a device URI of a
// network scheme, or a virtual printer's kelvo:// port), the scheme and the
// host alone, "scheme://host/", an IPv6 host in brackets; for any other port
// the empty text (it has no host).
#pragma once

#include <string>
#include <string_view>

namespace portcfg2 {

std::u16string PortText(std::u16string_view portName);

}  // namespace portcfg2
