// Audio of the headless backend: the real mixer with no device. Tests pull the mixed output
// with Render and read the record of what was asked (sounds loaded, started, volumes).
#pragma once

#include "platform/Mixer.hpp"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

class HeadlessAudio final : public Mixer
{
public:
    HeadlessAudio();
    ~HeadlessAudio() override;

    // --- Test controls -------------------------------------------------------------------
    // Makes OpenDevice fail, as on a machine without a sound device.
    void SetFailOpen(bool fail) { m_FailOpen = fail; }
    // Makes opening the device take this long, as a real device's does: callers that do not wait
    // for an opening begun ahead would see it unfinished.
    void SetOpenMilliseconds(int ms) { m_OpenMilliseconds = ms; }
    // How many times the device was asked to open (ahead or not).
    int OpenAttempts() const { return m_OpenAttempts; }
    // Mixes `frames` stereo frames and returns them interleaved (left, right, ...).
    std::vector<std::int16_t> Render(int frames);

    // --- What was asked ------------------------------------------------------------------
    const std::vector<AudioRequest>& Requests() const { return m_Requests; }
    void ForgetRequests() { m_Requests.clear(); }
    // How many times a sound of this path was started.
    int PlayCount(const std::string& path) const;
    // The last volume set on a handle; -1 when none was set.
    int LastVolume(int handle) const;

protected:
    bool OpenOutput(int& rate) override;
    void CloseOutput() override {}
    void OnRequest(const AudioRequest& request) override;

private:
    bool m_FailOpen = false;
    int m_OpenMilliseconds = 0;
    std::atomic<int> m_OpenAttempts {0};
    std::vector<AudioRequest> m_Requests;
};

} // namespace platform::headless
