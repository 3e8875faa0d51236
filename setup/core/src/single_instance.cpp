#include "setup/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>

#include "win32/folders.h"

namespace setup {

SingleInstance::SingleInstance() {
    const std::string folder = win32::LocationPath(win32::Location::CommonAppData);
    if (folder.empty()) return;
    win32::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) return;
    // An abstract name, gone with the process: the machine root's folder
    // hashed, as a name may be longer than an address holds.
    char name[40];
    const int length =
        std::snprintf(name, sizeof name, "tolvane-setup-%016zx", std::hash<std::string>{}(folder));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                             static_cast<std::size_t>(length));
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), size) == 0)
        m_lock = std::move(socket);
}

}  // namespace setup
