/*
 * Stands in for a sound device under the mixer: opening counts the attempt, sleeps any delay the
 * test set and reports the failure it chose, and each request the mixer hands on is kept in order
 * for PlayCount and LastVolume to search.
 */
#include "platform/headless/HeadlessAudio.hpp"

#include <chrono>
#include <thread>

namespace platform::headless {

HeadlessAudio::HeadlessAudio() = default;

HeadlessAudio::~HeadlessAudio() { CloseDevice(); }

bool HeadlessAudio::OpenOutput(int& rate)
{
    // Counted before the failure check, so a failed opening still shows in OpenAttempts.
    ++m_OpenAttempts;
    if (m_OpenMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_OpenMilliseconds));
    rate = kDefaultRate;
    return !m_FailOpen;
}

void HeadlessAudio::OnRequest(const AudioRequest& request) { m_Requests.push_back(request); }

std::vector<std::int16_t> HeadlessAudio::Render(int frames)
{
    // A negative frame count gives an empty buffer; otherwise two samples a frame, left then
    // right.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames > 0 ? frames : 0) * 2);
    Mix(out.data(), frames);
    return out;
}

int HeadlessAudio::PlayCount(const std::string& path) const
{
    int n = 0;
    for (const AudioRequest& r : m_Requests)
        n += r.op == AudioRequest::Play && r.path == path;
    return n;
}

int HeadlessAudio::LastVolume(int handle) const
{
    // Searched from the newest request, so the last volume wins: volumes 40 then 70 on one handle
    // give 70.
    for (auto it = m_Requests.rbegin(); it != m_Requests.rend(); ++it)
        if (it->op == AudioRequest::Volume && it->handle == handle)
            return static_cast<int>(it->value);
    return -1;
}

} // namespace platform::headless
