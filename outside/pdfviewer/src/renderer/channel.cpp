/*
 * Sends and receives whole records over a packet socket, each with at most one descriptor carried
 * as SCM_RIGHTS ancillary data. ReceiveRecord may first poll until a deadline, then calls recvmsg,
 * keeps the first descriptor received and closes the rest.
 */
#include "channel.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pdfviewer::renderer {
namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds poll may wait before the deadline.
int WaitMs(const Clock::time_point& deadline) {
    // A deadline already past gives a negative count, clamped to 0 so poll returns at once; the
    // one-hour cap keeps the value within an int.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 3600000LL));
}

// The descriptor a received message carries, owned; -1 when none.
int TakeDescriptor(msghdr& message) {
    int fd = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // The number of ints in this control message: its length less the header's.
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int received = -1;
            std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            // Only the first descriptor is kept; any later one is closed so none leaks.
            if (fd < 0) {
                fd = received;
            } else {
                ::close(received);
            }
        }
    }
    return fd;
}

}  // namespace

bool SendRecord(int socket, const void* data, std::size_t size, int fd) {
    iovec part{const_cast<void*>(data), size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof(int));
    }
    for (;;) {
        const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
        // A partial send is not resumed: apart from an interruption, anything but the whole size
        // returns false.
        if (sent == static_cast<ssize_t>(size)) return true;
        if (sent < 0 && errno == EINTR) continue;
        return false;
    }
}

Received ReceiveRecord(int socket, void* data, std::size_t size, std::size_t least,
                       std::size_t& length, win32::UniqueFd* fd,
                       const Clock::time_point* deadline) {
    for (;;) {
        // Without a deadline the receiving itself waits: one call, not two.
        if (deadline != nullptr) {
            pollfd waiting{socket, POLLIN, 0};
            const int ready = ::poll(&waiting, 1, WaitMs(*deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return Received::Failed;
            if (ready == 0) return Received::TimedOut;
        }
        iovec part{data, size};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        // Room for four descriptors, so every descriptor past the first that fits is received and
        // then closed.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR) continue;
        // Taken before any return, so a descriptor that comes with a failed record is still closed
        // when attached goes out of scope.
        win32::UniqueFd attached(got >= 0 ? TakeDescriptor(message) : -1);
        if (got == 0) return Received::Closed;
        // A reset peer counts as a closed one.
        if (got < 0) return errno == ECONNRESET ? Received::Closed : Received::Failed;
        length = static_cast<std::size_t>(got);
        // MSG_TRUNC means the record was longer than size.
        if (length < least || (message.msg_flags & MSG_TRUNC) != 0) return Received::Failed;
        if (fd != nullptr) *fd = std::move(attached);
        return Received::Record;
    }
}

}  // namespace pdfviewer::renderer
