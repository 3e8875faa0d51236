#include "port_text.h"

#include "spooler/network_port.h"

namespace portcfg2 {

std::u16string PortText(std::u16string_view portName) {
    spooler::NetworkPort port;
    if (!spooler::SplitNetworkPort(portName, port)) return {};
    return std::u16string(port.scheme) + u"://" + std::u16string(port.host) + u"/";
}

}  // namespace portcfg2
