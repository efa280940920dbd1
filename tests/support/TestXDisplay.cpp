/*
 * Acts as a fake X display for tests. The constructor finds a display number from 100 to 199 that
 * is free both as an abstract Unix socket and as TCP loopback port 6000 plus the number, or throws
 * if none is free. A background thread then accepts connections, reads each client's connection
 * set-up, waits for the given delay, sends a refusal and closes the connection, recording the
 * cookie under the mutex for Cookies(). After the given number of answers, later connections are
 * held open unanswered until the destructor stops the thread.
 */
#include "support/TestXDisplay.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

// Display numbers tried, clear of the usual X servers' and the smoke checks' own.
constexpr int kFirstNumber = 100;
constexpr int kLastNumber = 199;

// Listens on the display's abstract Unix socket. sun_path starts with the zero byte left by the
// zeroed address, and the length covers that byte and the path with no terminator, so no file is
// created under /tmp.
int ListenLocal(int number)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0
        || ::listen(listener, 16) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    return listener;
}

// Listens on the display's loopback TCP port, 6000 plus its number, so display 100 uses port 6100.
int ListenTcp(int number)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 16) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    return listener;
}

// The cookie of a connection set-up (byte order, pad, two versions, name and data lengths, pad,
// then the name and the data, each padded to four bytes).
std::string CookieOf(const unsigned char* setUp, std::size_t size)
{
    // Input shorter than the fixed 12-byte head, or lengths that reach past what arrived, give an
    // empty cookie.
    if (size < 12)
        return {};
    const bool big = setUp[0] == 'B';
    const auto number16 = [&](std::size_t at) {
        return big ? (std::size_t {setUp[at]} << 8) | setUp[at + 1] : (std::size_t {setUp[at + 1]} << 8) | setUp[at];
    };
    const std::size_t name = number16(6);
    const std::size_t data = number16(8);
    // The data follows the name rounded up to four bytes, so an 18-byte name puts the data at 12 +
    // 20 = 32.
    const std::size_t at = 12 + ((name + 3) & ~std::size_t {3});
    if (at + data > size)
        return {};
    return std::string(reinterpret_cast<const char*>(setUp + at), data);
}

} // namespace

TestXDisplay::TestXDisplay(Behaviour behaviour)
{
    for (int number = kFirstNumber; number <= kLastNumber && m_Number < 0; ++number) {
        m_Listeners[0] = ListenLocal(number);
        // A number counts only when both sockets bind. If only the local one is bound, it is
        // closed again before the next number is tried.
        m_Listeners[1] = m_Listeners[0] >= 0 ? ListenTcp(number) : -1;
        if (m_Listeners[1] >= 0) {
            m_Number = number;
        } else if (m_Listeners[0] >= 0) {
            ::close(m_Listeners[0]);
            m_Listeners[0] = -1;
        }
    }
    if (m_Number < 0)
        throw std::runtime_error("no free X display number for a test display");
    m_Thread = std::thread([this, behaviour] { Serve(behaviour); });
}

TestXDisplay::~TestXDisplay()
{
    // Serve sees the flag within one 20 ms poll. The listeners are closed only after the thread
    // has stopped using them.
    m_Stop = true;
    m_Thread.join();
    for (const int listener : m_Listeners)
        ::close(listener);
}

std::string TestXDisplay::TcpName() const { return "127.0.0.1:" + std::to_string(m_Number); }

std::vector<std::string> TestXDisplay::Cookies() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Cookies;
}

void TestXDisplay::Serve(Behaviour behaviour)
{
    std::vector<int> silent;
    int answered = 0;
    while (!m_Stop) {
        pollfd listeners[2] {{m_Listeners[0], POLLIN, 0}, {m_Listeners[1], POLLIN, 0}};
        if (::poll(listeners, 2, 20) <= 0)
            continue;
        for (const pollfd& listener : listeners) {
            if (!(listener.revents & POLLIN))
                continue;
            const int connection = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // Past the given number of answers, connections are kept open and never answered until
            // Serve ends.
            if (answered >= behaviour.answers) {
                silent.push_back(connection);
                continue;
            }
            // The set-up comes in one piece; a client that sends nothing gets its answer all the same.
            unsigned char setUp[512];
            pollfd readable {connection, POLLIN, 0};
            // Waits up to a second for the set-up. If nothing is read, the recorded cookie is
            // empty.
            const ssize_t got = ::poll(&readable, 1, 1000) == 1 ? ::recv(connection, setUp, sizeof setUp, 0) : 0;
            std::this_thread::sleep_for(behaviour.delay);
            // Sends a single zero byte, the X status for a failed connection. MSG_NOSIGNAL keeps a
            // client that has already gone from raising SIGPIPE.
            const unsigned char refused = 0;
            (void)!::send(connection, &refused, 1, MSG_NOSIGNAL);
            ::close(connection);
            ++answered;
            const std::lock_guard lock(m_Mutex);
            m_Cookies.push_back(CookieOf(setUp, got > 0 ? static_cast<std::size_t>(got) : 0));
        }
    }
    for (const int connection : silent)
        ::close(connection);
}

} // namespace testsupport
