// Headless window and clocks for tests and tools: no window, a virtual clock that the test
// advances, and a record of what the engine asked for.
#pragma once

#include "platform/ISystem.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

class HeadlessSystem final : public ISystem
{
public:
    HeadlessSystem();

    bool Start(const WindowSettings& settings) override;
    void End() override;
    std::string StartError() const override { return m_FailStart ? "the headless platform was told to fail" : ""; }
    bool IsStarted() const override { return m_Started; }
    bool ProcessMessages() override;
    bool WindowClosed() const override { return m_CloseRequested; }
    void SetWindowTitle(const std::string& utf8) override;
    void SetWindowMode(bool windowed, int width, int height) override;
    const WindowSettings& Settings() const override { return m_Settings; }
    void SetRunWhileInactive(bool on) override { m_Settings.runWhileInactive = on; }
    void SetVSync(bool on) override { m_Settings.waitVSync = on; }
    void SetBackgroundColor(std::uint32_t argb) override { m_Settings.backgroundColor = argb; }
    bool IsActive() const override { return m_Active; }
    ScreenSize DesktopSize() const override { return m_Desktop; }
    void SetCursorVisible(bool visible) override { m_CursorVisible = visible; }
    void ShowErrorMessage(const std::string& title, const std::string& text) override
    {
        m_Messages.push_back({title, text});
    }

    std::int32_t NowMilliseconds() override;
    std::int64_t NowMicroseconds() override;
    void SleepMilliseconds(int ms) override;

    std::string ExecutableFolder() const override { return m_ExecutableFolder; }
    std::string CurrentFolder() const override;
    bool SetCurrentFolder(const std::string& path) override;
    bool FolderExists(const std::string& path) const override;
    bool CreateFolder(const std::string& path) override;
    LocalTime Now() const override { return m_LocalTime; }
    std::int64_t CalendarSeconds() const override { return m_CalendarSeconds; }

    // --- Test controls -------------------------------------------------------------------
    // The virtual clock starts at 1000 s. Every read of the microsecond clock advances it by
    // ReadStepMicroseconds so that a spin wait on the clock always ends.
    void AdvanceMicroseconds(std::int64_t us) { m_ClockMicroseconds += us; }
    void SetClockMicroseconds(std::int64_t us) { m_ClockMicroseconds = us; }
    std::int64_t PeekMicroseconds() const { return m_ClockMicroseconds; }
    void SetReadStepMicroseconds(std::int64_t us) { m_ReadStep = us; }
    // Uses the machine's own clock and sleep instead (benchmarks of real pacing).
    void SetRealClock(bool on) { m_RealClock = on; }

    void SetDesktopSize(int width, int height) { m_Desktop = {width, height}; }
    void SetExecutableFolder(const std::string& folder) { m_ExecutableFolder = folder; }
    void SetActive(bool active) { m_Active = active; }
    void SetFailStart(bool fail) { m_FailStart = fail; }
    void RequestClose() { m_CloseRequested = true; }
    void SetLocalTime(const LocalTime& t) { m_LocalTime = t; }
    void SetCalendarSeconds(std::int64_t s) { m_CalendarSeconds = s; }
    // When set, the current-folder calls are recorded but the process folder is left alone.
    void SetVirtualCurrentFolder(bool on) { m_VirtualCurrentFolder = on; }

    // --- What was asked ------------------------------------------------------------------
    const std::vector<std::string>& TitleHistory() const { return m_Titles; }
    const std::vector<int>& Sleeps() const { return m_Sleeps; }
    // Long runs (the soak) drop what they will not read, so the record does not grow with them.
    void ForgetHistory()
    {
        m_Titles.clear();
        m_Sleeps.clear();
    }
    int StartCount() const { return m_StartCount; }
    int ProcessMessagesCount() const { return m_PumpCount; }
    bool CursorVisible() const { return m_CursorVisible; }
    const std::vector<WindowSettings>& ModeChanges() const { return m_ModeChanges; }
    struct Message
    {
        std::string title, text;
        bool operator==(const Message&) const = default;
    };
    // Every message shown to the player, in order (none blocks).
    const std::vector<Message>& Messages() const { return m_Messages; }

private:
    WindowSettings m_Settings;
    bool m_Started = false;
    bool m_FailStart = false;
    bool m_CloseRequested = false;
    bool m_Active = true;
    bool m_CursorVisible = true;
    bool m_VirtualCurrentFolder = false;
    bool m_RealClock = false;
    ScreenSize m_Desktop {1920, 1080};
    std::int64_t m_ClockMicroseconds = 1'000'000'000; // 1000 s, like a machine that has been up a while
    std::int64_t m_ReadStep = 1;
    std::int64_t m_CalendarSeconds = 1'700'000'000;
    LocalTime m_LocalTime {2024, 1, 1, 12, 0, 0};
    std::string m_ExecutableFolder;
    std::string m_VirtualFolder;
    std::vector<std::string> m_Titles;
    std::vector<int> m_Sleeps;
    std::vector<WindowSettings> m_ModeChanges;
    std::vector<Message> m_Messages;
    int m_StartCount = 0;
    int m_PumpCount = 0;
};

} // namespace platform::headless
