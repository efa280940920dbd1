// An X display of a test's own: it listens where the X library looks for display N (the abstract
// local socket and the loopback's TCP port 6000 + N), reads each connection's set-up and answers
// it with a refusal after a delay, until it has answered as many as it was told to; connections
// after those it accepts and never answers, as an X server that stopped. It keeps the cookie each
// set-up carried. Its thread is the test process's own: made in a death test's child, it answers
// there.
#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class TestXDisplay
{
public:
    struct Behaviour
    {
        std::chrono::milliseconds delay {0};
        int answers = INT_MAX;
    };

    explicit TestXDisplay(Behaviour behaviour);
    ~TestXDisplay();
    TestXDisplay(const TestXDisplay&) = delete;
    TestXDisplay& operator=(const TestXDisplay&) = delete;

    int Number() const { return m_Number; }
    // The display's name on the loopback ("127.0.0.1:N").
    std::string TcpName() const;
    // The cookies of the set-ups answered so far, in order (empty: none was sent).
    std::vector<std::string> Cookies() const;

private:
    void Serve(Behaviour behaviour);

    int m_Number = -1;
    int m_Listeners[2] {-1, -1}; // local, TCP
    std::atomic<bool> m_Stop {false};
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Cookies;
    std::thread m_Thread;
};

} // namespace testsupport
