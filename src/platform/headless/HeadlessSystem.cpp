/*
 * Stands in for the window and clocks: Start and the window calls only store and record settings,
 * ProcessMessages tells whether the loop should go on, and time comes from a virtual microsecond
 * clock that sleeps advance and each read nudges forward, unless the test switches to the
 * machine's clock. Folder calls go to the operating system, except the current folder when made
 * virtual.
 */
#include "platform/headless/HeadlessSystem.hpp"

#include "platform/DisplayLoss.hpp"
#include "platform/OsServices.hpp"

#include <chrono>
#include <thread>

namespace platform::headless {

HeadlessSystem::HeadlessSystem()
    : m_ExecutableFolder(os::ExecutableFolder())
    , m_VirtualFolder(os::CurrentFolder())
{
}

bool HeadlessSystem::Start(const WindowSettings& settings)
{
    ++m_StartCount;
    // A forced failure still counts as a start.
    if (m_FailStart)
        return false;
    m_Settings = settings;
    m_Titles.push_back(settings.title);
    m_Started = true;
    // A new start clears an earlier close request.
    m_CloseRequested = false;
    return true;
}

void HeadlessSystem::End() { m_Started = false; }

bool HeadlessSystem::ProcessMessages()
{
    ++m_PumpCount;
    // False once not started, once a close was asked, or once DisplayLoss::Notice reports a loss.
    return m_Started && !m_CloseRequested && !DisplayLoss::Notice();
}

void HeadlessSystem::SetWindowTitle(const std::string& utf8)
{
    m_Settings.title = utf8;
    m_Titles.push_back(utf8);
}

void HeadlessSystem::SetWindowMode(bool windowed, int width, int height)
{
    m_Settings.windowed = windowed;
    m_Settings.width = width;
    m_Settings.height = height;
    m_ModeChanges.push_back(m_Settings);
}

std::int32_t HeadlessSystem::NowMilliseconds()
{
    if (m_RealClock)
        return static_cast<std::int32_t>((os::MonotonicMicroseconds() / 1000) & 0x7FFFFFFF);
    return static_cast<std::int32_t>((m_ClockMicroseconds / 1000) & 0x7FFFFFFF);
}

std::int64_t HeadlessSystem::NowMicroseconds()
{
    if (m_RealClock)
        return os::MonotonicMicroseconds();
    // Each read returns the clock, then steps it, so two reads in a row differ by the read step (1
    // µs by default).
    const std::int64_t now = m_ClockMicroseconds;
    m_ClockMicroseconds += m_ReadStep;
    return now;
}

void HeadlessSystem::SleepMilliseconds(int ms)
{
    m_Sleeps.push_back(ms);
    if (m_RealClock) {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // Sleeps of zero or less are recorded but move no time.
    if (ms > 0)
        m_ClockMicroseconds += static_cast<std::int64_t>(ms) * 1000;
}

std::string HeadlessSystem::CurrentFolder() const
{
    return m_VirtualCurrentFolder ? m_VirtualFolder : os::CurrentFolder();
}

bool HeadlessSystem::SetCurrentFolder(const std::string& path)
{
    if (m_VirtualCurrentFolder) {
        m_VirtualFolder = path;
        return true;
    }
    return os::SetCurrentFolder(path);
}

bool HeadlessSystem::FolderExists(const std::string& path) const { return os::FolderExists(path); }
bool HeadlessSystem::CreateFolder(const std::string& path) { return os::CreateFolder(path); }

} // namespace platform::headless
