#include "platform/XDisplayProbe.hpp"

#include "support/ScopedEnvironment.hpp"
#include "support/TempFolder.hpp"
#include "support/TestXDisplay.hpp"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::TestXDisplay;

constexpr unsigned kInternet = 0;
constexpr unsigned kLocal = 256;
constexpr unsigned kWild = 65535;
const std::string kCookie = "MIT-MAGIC-COOKIE-1";

struct AuthorityEntry
{
    unsigned family;
    std::string address;
    std::string number;
    std::string name;
    std::string data;
};

// An authority file as the X library reads it: per entry its family, then address, display
// number, name and data, each counted; all numbers most significant byte first.
std::string AuthorityFile(const std::vector<AuthorityEntry>& entries)
{
    std::string file;
    const auto number16 = [&](std::size_t value) {
        file += static_cast<char>(value >> 8);
        file += static_cast<char>(value & 0xFF);
    };
    for (const AuthorityEntry& entry : entries) {
        number16(entry.family);
        for (const std::string* field : {&entry.address, &entry.number, &entry.name, &entry.data}) {
            number16(field->size());
            file += *field;
        }
    }
    return file;
}

// Steps the probe until its question is answered; false when no answer comes in ten seconds.
bool Answered(platform::XDisplayProbe& probe)
{
    for (const auto giveUp = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < giveUp;) {
        if (probe.Step())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// The display is asked as the X library would connect to it, with the cookie the X library
// would pick from the same file: the first entry for the display's number (or for any), named by
// the host name for the local host (the loopback included) or by the wild family.
TEST(XDisplayProbeTest, AsksWithTheCookieTheXLibraryWouldSend)
{
    utsname system {};
    ASSERT_EQ(::uname(&system), 0);
    const std::string host = system.nodename;
    const std::string loopback("\x7f\0\0\x01", 4);
    // "N" stands for the test display's number, in the name and in an entry's number; "M" for
    // another display's.
    const AuthorityEntry local {kLocal, host, "N", kCookie, "local"};
    const AuthorityEntry otherNumber {kLocal, host, "M", kCookie, "other number"};
    struct Case
    {
        std::string display;
        std::vector<AuthorityEntry> entries;
        std::string cookie;
    };
    const Case cases[] = {
        {":N",
         {otherNumber,
          {kLocal, "elsewhere", "N", kCookie, "other host"},
          {kInternet, loopback, "N", kCookie, "by address"},
          {kLocal, host, "N", "XDM-AUTHORIZATION-1", "other kind"},
          local},
         "local"},
        {":N.0", {local}, "local"},
        {"unix:0N", {local}, "local"},
        {"127.0.0.1:N", {{kInternet, loopback, "N", kCookie, "by address"}, local}, "local"},
        {"localhost:N.0", {local}, "local"},
        {"tcp/127.0.0.1:N", {local}, "local"},
        {":N", {otherNumber, {kWild, "", "", kCookie, "wild"}, local}, "wild"},
        {":N", {{kLocal, host, "", kCookie, "any"}}, "any"},
        // Nothing for this display: asked without a cookie, it answers all the same.
        {":N", {otherNumber}, ""},
    };
    for (const Case& c : cases) {
        const TestXDisplay display({});
        const auto numbered = [&](std::string text) {
            if (const std::size_t at = text.find_first_of("NM"); at != std::string::npos)
                text.replace(at, 1, std::to_string(display.Number() + (text[at] == 'M' ? 1 : 0)));
            return text;
        };
        const std::string name = numbered(c.display);
        SCOPED_TRACE(name);
        std::vector<AuthorityEntry> entries = c.entries;
        for (AuthorityEntry& entry : entries)
            entry.number = numbered(entry.number);
        const testsupport::TempFolder folder;
        ASSERT_TRUE(folder.Write("Xauthority", AuthorityFile(entries)));
        const testsupport::ScopedEnvironment authority("XAUTHORITY", folder / "Xauthority");
        platform::XDisplayProbe probe;
        ASSERT_TRUE(probe.Aim(name.c_str()));
        ASSERT_TRUE(Answered(probe));
        ASSERT_FALSE(display.Cookies().empty());
        EXPECT_EQ(display.Cookies().front(), c.cookie);
    }
}

// A host that would have to be looked up (which cannot be done where probes run), a socket's
// path, DECnet and names that are no display's: nothing is ever asked.
TEST(XDisplayProbeTest, AimsAtNoDisplayItCannotReachDirectly)
{
    for (const char* name :
         {"", ":", ":x", "0", "example.invalid:0", "/tmp/launch-1/org.x:0", "node::0", "tcp/:70000"}) {
        SCOPED_TRACE(name);
        platform::XDisplayProbe probe;
        EXPECT_FALSE(probe.Aim(name));
        EXPECT_FALSE(probe.Step());
    }
}

} // namespace
