// Asks an X server whether it answers at all, on a connection of its own beside the game's: a
// probe connects, sends the connection set-up (with the cookie the X library would send from the
// same authority file) and waits for the first byte of the server's reply, whatever it says; a
// refusal is an answer too. Nothing here waits: each step looks once and goes on.
//
// Steps run inside a signal handler (the watchdog's), so a step only makes system calls on
// non-blocking sockets and works in the probe's own fixed storage; it allocates nothing and calls
// nothing that takes a lock. Aim runs outside, and prepares what the steps need.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>

namespace platform {

class XDisplayProbe
{
public:
    XDisplayProbe() = default;
    XDisplayProbe(const XDisplayProbe&) = delete;
    XDisplayProbe& operator=(const XDisplayProbe&) = delete;
    ~XDisplayProbe() { Close(); }

    // Points the probes at the X display named as DISPLAY names one ("[host]:number[.screen]"),
    // with the cookie of the authority file XAUTHORITY or ~/.Xauthority names (read at the first
    // probe). False, and no probe is ever made, for a name that needs a look-up to be reached (a
    // host name other than localhost) or that is not an X display's.
    bool Aim(const char* display);
    // Looks for the answer to the probe in flight; true when it came, and then, as when none is
    // in flight, sends the next probe.
    bool Step();
    // Closes the probe in flight; the next step sends a new one.
    void Close();

private:
    enum class eFamily : unsigned short
    {
        Internet = 0,
        Internet6 = 6,
        Local = 256,
        Wild = 65535,
    };

    bool Send();
    void FindCookie();

    bool m_Aimed = false;
    // Where the server listens, tried in this order (a local server: its abstract socket, then
    // the one in the file system).
    sockaddr_storage m_Addresses[2] {};
    socklen_t m_AddressLengths[2] {};
    int m_AddressCount = 0;
    // How the authority file names this display.
    eFamily m_Family = eFamily::Internet;
    unsigned char m_HostAddress[16] {};
    std::size_t m_HostAddressLength = 0;
    char m_Number[12] {};
    char m_AuthorityFile[4096] {};
    bool m_CookieLooked = false;
    // An authority file holds an entry for each display its user reached; the entries past this
    // many bytes are not read, and a display found only there is probed without its cookie.
    unsigned char m_Entries[32 * 1024] {};
    unsigned char m_Cookie[256] {};
    std::size_t m_CookieLength = 0;

    // Every member starts at zero, so that a probe with static storage costs the program's file
    // and start nothing.
    bool m_InFlight = false; // m_Socket is open
    int m_Socket = 0;
    bool m_Connecting = false; // a TCP connection not yet made
};

} // namespace platform
