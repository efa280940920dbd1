/*
 * Probes an X display without the X library. Aim parses a DISPLAY name into up to two Unix socket
 * addresses, or one IPv4 or IPv6 TCP address, and locates the authority file. Step is then called
 * again and again: it drives one non-blocking connection at a time, sends the connection setup
 * with a cookie that FindCookie reads on the first send, and reports true on the call that reads
 * any reply. Step, Send and FindCookie work only with fixed buffers and system calls, and Step
 * never blocks.
 */
#include "platform/XDisplayProbe.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// The only authorization name this code sends or accepts from the authority file; entries under
// any other name are passed over.
constexpr std::string_view kCookieName = "MIT-MAGIC-COOKIE-1";
// Display n listens on TCP port 6000 + n, which is why Aim refuses numbers above 59535.
constexpr int kFirstTcpPort = 6000;
// Copies text and its terminating zero into room bytes; when text plus the zero does not fit, it
// writes nothing and returns false, e.g. 46 characters into a 46-byte buffer.
bool CopyText(std::string_view text, char* to, std::size_t room)
{
    if (text.size() >= room)
        return false;
    std::memcpy(to, text.data(), text.size());
    to[text.size()] = '\0';
    return true;
}

// Writes the low 16 bits most significant byte first and returns the 2 bytes used, so callers can
// add the result to a running length.
std::size_t PutBigEndian16(unsigned char* at, std::size_t value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
    return 2;
}

// Rounds up to a multiple of four, as the setup request pads its strings: 18 becomes 20, 0 stays
// 0.
constexpr std::size_t Padded(std::size_t length) { return (length + 3) & ~std::size_t {3}; }

} // namespace

// Everything is reset first, so a failed Aim leaves the probe unaimed, with no connection open and
// the cookie to be looked up again.
bool XDisplayProbe::Aim(const char* display)
{
    Close();
    m_Aimed = false;
    m_AddressCount = 0;
    m_CookieLooked = false;
    m_CookieLength = 0;
    if (display == nullptr)
        return false;

    // "[protocol/][host]:number[.screen]", as the X library reads it.
    std::string_view name(display);
    enum class eProtocol { Either, Local, Tcp } protocol = eProtocol::Either;
    // The last colon is taken, so an IPv6 host such as "[::1]:0" keeps its inner colons as part of
    // the host.
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return false;
    // A slash counts as a protocol prefix only when it comes before that colon; with no slash,
    // npos compares larger and the name stays as it is.
    if (const std::size_t slash = name.find('/'); slash < colon) {
        const std::string_view asked = name.substr(0, slash);
        if (asked == "unix" || asked == "local")
            protocol = eProtocol::Local;
        else if (asked == "tcp" || asked == "inet" || asked == "inet6")
            protocol = eProtocol::Tcp;
        else
            return false; // a socket's path (launchd) or a protocol the X library alone knows
        name.remove_prefix(slash + 1);
    }
    // Found again because the earlier index refers to the name before the prefix was removed.
    const std::size_t separator = name.rfind(':');
    std::string_view host = name.substr(0, separator);
    const std::string_view rest = name.substr(separator + 1);
    if (!host.empty() && host.back() == ':')
        return false; // DECnet
    unsigned number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    // The number must run to the end or to the dot before a screen, so "host:0.1" gives 0, while
    // ":x" and ":0x" fail.
    if (error != std::errc {} || end == rest.data() || (end != rest.data() + rest.size() && *end != '.'))
        return false;
    // The authority file names the display by its number as the X library prints it.
    const auto [numberEnd, numberError] = std::to_chars(m_Number, m_Number + sizeof m_Number - 1, number);
    // m_Number now holds the decimal text, e.g. "12" for ":12.0", with one byte kept for its zero.
    if (numberError != std::errc {})
        return false;
    *numberEnd = '\0';

    // An empty host or "unix" means local sockets unless tcp was asked for; "unix/" with any other
    // host reaches the else branch and is refused there.
    if ((host.empty() || host == "unix") && protocol != eProtocol::Tcp) {
        // The socket in the abstract name space first, as the X library tries them.
        constexpr std::string_view kFolder = "/tmp/.X11-unix/X";
        const std::size_t numberLength = std::strlen(m_Number);
        for (int i = 0; i < 2; ++i) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            // Slot 0 starts with a zero byte, which puts the name in the abstract namespace; slot
            // 1 is the filesystem path /tmp/.X11-unix/Xn.
            char* path = address.sun_path + (i == 0 ? 1 : 0);
            std::memcpy(path, kFolder.data(), kFolder.size());
            std::memcpy(path + kFolder.size(), m_Number, numberLength);
            // Both slots get the same length: the +1 counts the leading zero of the abstract name
            // and the trailing zero of the path; for display 0 it is the offset of sun_path plus
            // 18.
            std::memcpy(&m_Addresses[i], &address, sizeof address);
            // The abstract name is counted by its length; the path ends with its zero.
            m_AddressLengths[i] =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + kFolder.size() + numberLength);
        }
        m_AddressCount = 2;
        // The local family makes FindCookie match entries by the machine's node name rather than
        // an address.
        m_Family = eFamily::Local;
    } else {
        if (protocol == eProtocol::Local || number > 65535u - kFirstTcpPort)
            return false;
        const auto port = htons(static_cast<std::uint16_t>(kFirstTcpPort + number));
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        char text[INET6_ADDRSTRLEN] {};
        if (!CopyText(host.empty() || host == "localhost" ? std::string_view("127.0.0.1") : host, text, sizeof text))
            return false;
        sockaddr_in v4 {};
        sockaddr_in6 v6 {};
        if (::inet_pton(AF_INET, text, &v4.sin_addr) == 1) {
            v4.sin_family = AF_INET;
            v4.sin_port = port;
            std::memcpy(&m_Addresses[0], &v4, sizeof v4);
            m_AddressLengths[0] = sizeof v4;
            // The loopback address is the local host's; another is named by itself.
            m_Family = ntohl(v4.sin_addr.s_addr) == INADDR_LOOPBACK ? eFamily::Local : eFamily::Internet;
            // The raw address bytes are kept in network order, the form in which authority entries
            // store addresses.
            std::memcpy(m_HostAddress, &v4.sin_addr, 4);
            m_HostAddressLength = 4;
        } else if (::inet_pton(AF_INET6, text, &v6.sin6_addr) == 1) {
            v6.sin6_family = AF_INET6;
            v6.sin6_port = port;
            std::memcpy(&m_Addresses[0], &v6, sizeof v6);
            m_AddressLengths[0] = sizeof v6;
            if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
                std::memcpy(m_HostAddress, &v6.sin6_addr.s6_addr[12], 4);
                m_HostAddressLength = 4;
                const std::uint32_t mapped = (std::uint32_t {m_HostAddress[0]} << 24) | (m_HostAddress[1] << 16)
                    | (m_HostAddress[2] << 8) | m_HostAddress[3];
                m_Family = mapped == INADDR_LOOPBACK ? eFamily::Local : eFamily::Internet;
            } else {
                std::memcpy(m_HostAddress, &v6.sin6_addr, 16);
                m_HostAddressLength = 16;
                m_Family = IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr) ? eFamily::Local : eFamily::Internet6;
            }
        } else {
            // A host name: looking it up cannot be done where the probes run.
            return false;
        }
        m_AddressCount = 1;
    }

    // The file the X library reads the cookie from.
    m_AuthorityFile[0] = '\0';
    // XAUTHORITY takes precedence over HOME; a path too long for m_AuthorityFile leaves it empty,
    // and the setup is then sent without a cookie.
    if (const char* file = std::getenv("XAUTHORITY"); file != nullptr && *file != '\0') {
        CopyText(file, m_AuthorityFile, sizeof m_AuthorityFile);
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        const std::string_view folder(home);
        constexpr std::string_view kFile = "/.Xauthority";
        if (folder.size() + kFile.size() < sizeof m_AuthorityFile) {
            std::memcpy(m_AuthorityFile, folder.data(), folder.size());
            std::memcpy(m_AuthorityFile + folder.size(), kFile.data(), kFile.size());
            m_AuthorityFile[folder.size() + kFile.size()] = '\0';
        }
    }
    // No connection is opened here; the first Step opens it.
    m_Aimed = true;
    return true;
}

bool XDisplayProbe::Step()
{
    if (!m_Aimed)
        return false;
    bool answered = false;
    if (m_InFlight && m_Connecting) {
        pollfd connecting {m_Socket, POLLOUT, 0};
        // Step returns at once while the connect is still pending; a poll error also leaves the
        // connection in flight for the next call.
        if (::poll(&connecting, 1, 0) != 1)
            return false;
        int error = 0;
        socklen_t length = sizeof error;
        // SO_ERROR carries the result of the non-blocking connect; a refused connect or a failed
        // send closes the socket, so the next Step starts again from the first address.
        if (::getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0 || !Send())
            Close();
        else
            m_Connecting = false;
        // Even after the setup goes out this call reports no answer; the reply is read on a later
        // Step.
        return false;
    }
    if (m_InFlight) {
        unsigned char reply[64];
        const ssize_t got = ::recv(m_Socket, reply, sizeof reply, MSG_DONTWAIT);
        // With nothing to read yet the connection is kept; any other error leaves got negative,
        // closes the socket and counts as no answer.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return false;
        // A connection that ends without a word is no answer: the server is gone.
        answered = got > 0;
        // Any reply, an acceptance or a refusal alike, shows the server is alive; the loop below
        // starts a fresh probe at once, so each true result stands for a new answer.
        Close();
        if (!answered)
            return false;
    }
    // Addresses are tried in order, the abstract socket before the path; the first that connects
    // or begins connecting is kept, and each failure is closed before the next is tried.
    for (int i = 0; i < m_AddressCount; ++i) {
        m_Socket = ::socket(m_Addresses[i].ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_Socket < 0)
            break;
        m_InFlight = true;
        // A Unix socket usually connects at once, while TCP usually returns EINPROGRESS.
        if (::connect(m_Socket, reinterpret_cast<const sockaddr*>(&m_Addresses[i]), m_AddressLengths[i]) == 0) {
            if (Send())
                break;
        } else if (errno == EINPROGRESS) {
            m_Connecting = true;
            break;
        }
        Close();
    }
    return answered;
}

void XDisplayProbe::Close()
{
    // m_InFlight is the only record that m_Socket is open, so Close does no harm when called twice
    // or before any socket exists.
    if (m_InFlight)
        ::close(m_Socket);
    m_InFlight = false;
    m_Connecting = false;
}

bool XDisplayProbe::Send()
{
    if (!m_CookieLooked)
        FindCookie();
    // The connection set-up, most significant byte first: protocol 11.0 and the cookie, if any.
    unsigned char request[12 + Padded(kCookieName.size()) + sizeof m_Cookie] {};
    std::size_t length = 0;
    request[length++] = 'B';
    request[length++] = 0;
    length += PutBigEndian16(request + length, 11);
    length += PutBigEndian16(request + length, 0);
    const std::size_t nameLength = m_CookieLength > 0 ? kCookieName.size() : 0;
    length += PutBigEndian16(request + length, nameLength);
    length += PutBigEndian16(request + length, m_CookieLength);
    length += 2;
    std::memcpy(request + length, kCookieName.data(), nameLength);
    length += Padded(nameLength);
    std::memcpy(request + length, m_Cookie, m_CookieLength);
    length += Padded(m_CookieLength);
    // A partial send counts as a failure.
    return ::send(m_Socket, request, length, MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(length);
}

void XDisplayProbe::FindCookie()
{
    m_CookieLooked = true;
    m_CookieLength = 0;
    if (m_AuthorityFile[0] == '\0')
        return;
    // O_NONBLOCK keeps open from waiting on a FIFO; the S_ISREG check below then skips reading
    // anything that is not a regular file.
    const int file = ::open(m_AuthorityFile, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0)
        return;
    struct stat about {};
    std::size_t size = 0;
    if (::fstat(file, &about) == 0 && S_ISREG(about.st_mode)) {
        // At most sizeof m_Entries bytes are read; an entry cut off at that limit ends the search
        // without a cookie.
        while (size < sizeof m_Entries) {
            const ssize_t got = ::read(file, m_Entries + size, sizeof m_Entries - size);
            if (got <= 0)
                break;
            size += static_cast<std::size_t>(got);
        }
    }
    ::close(file);

    // The local host is named by its host name.
    utsname system {};
    const unsigned char* hostAddress = m_HostAddress;
    std::size_t hostAddressLength = m_HostAddressLength;
    if (m_Family == eFamily::Local) {
        if (::uname(&system) != 0)
            return;
        hostAddress = reinterpret_cast<const unsigned char*>(system.nodename);
        hostAddressLength = std::strlen(system.nodename);
    }
    const std::size_t numberLength = std::strlen(m_Number);

    // Entries of a family and four counted fields (address, display number, name, data), each
    // number most significant byte first. The first entry for this display with a cookie wins,
    // as the X library picks it; an entry of the wild family stands for every address, one
    // without a number for every display.
    std::size_t at = 0;
    // Reads one counted field, a 2-byte length and then its bytes; if either runs past the data
    // read, the search ends with no cookie.
    const auto field = [&](const unsigned char*& text, std::size_t& length) {
        if (at + 2 > size)
            return false;
        length = (std::size_t {m_Entries[at]} << 8) | m_Entries[at + 1];
        at += 2;
        if (at + length > size)
            return false;
        text = m_Entries + at;
        at += length;
        return true;
    };
    while (at + 2 <= size) {
        const unsigned family = (unsigned {m_Entries[at]} << 8) | m_Entries[at + 1];
        at += 2;
        const unsigned char* address = nullptr;
        const unsigned char* number = nullptr;
        const unsigned char* name = nullptr;
        const unsigned char* data = nullptr;
        std::size_t addressLength = 0;
        std::size_t entryNumberLength = 0;
        std::size_t nameLength = 0;
        std::size_t dataLength = 0;
        if (!field(address, addressLength) || !field(number, entryNumberLength) || !field(name, nameLength)
            || !field(data, dataLength))
            return;
        const bool addressMatches = family == static_cast<unsigned>(eFamily::Wild)
            || (family == static_cast<unsigned>(m_Family) && addressLength == hostAddressLength
                && std::memcmp(address, hostAddress, addressLength) == 0);
        const bool numberMatches = entryNumberLength == 0
            || (entryNumberLength == numberLength && std::memcmp(number, m_Number, numberLength) == 0);
        const bool cookie = nameLength == kCookieName.size() && std::memcmp(name, kCookieName.data(), nameLength) == 0;
        // A matching cookie longer than m_Cookie is skipped and the search continues with the next
        // entry.
        if (addressMatches && numberMatches && cookie && dataLength <= sizeof m_Cookie) {
            std::memcpy(m_Cookie, data, dataLength);
            m_CookieLength = dataLength;
            return;
        }
    }
}

} // namespace platform
