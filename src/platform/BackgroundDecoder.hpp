// Reads and decodes of pictures that are loaded long before anyone draws them, done by two worker
// threads while the decoder is open (from the first frame on screen on), or by whoever needs a
// picture first, whichever comes first. Workers read through the job's own read function.
#pragma once

#include "platform/ImageDecoder.hpp"
#include "platform/PackedPixels.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class BackgroundDecoder
{
public:
    struct Result
    {
        bool ok = false;
        // The picture; its pixels are empty when the job packs them.
        Bitmap bitmap;
        PackedPixels packed;
        std::string error;
    };
    class Job;

    BackgroundDecoder() = default;
    // Stops the workers; jobs they did not begin stay undone (their Take decodes them).
    ~BackgroundDecoder();
    BackgroundDecoder(const BackgroundDecoder&) = delete;
    BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

    // read fills the bytes of the picture; false (with the reason in why) when the file cannot
    // be read.
    using ReadFunction = std::function<bool(std::vector<std::uint8_t>& bytes, std::string& why)>;

    // pack: the pixels are handed over packed (see PackedPixels), packed by whoever decodes them.
    std::shared_ptr<Job> Add(ReadFunction read, bool pack = false);
    // Lets the workers begin on the jobs, in the order they came. Until then nothing is read or
    // decoded but what Take asks for. Calls while open do nothing.
    void Open();
    // Stops the workers from beginning further jobs and waits for those under way (their reads
    // must end before the files they read through go). Open lets them go on.
    void Close();
    // The same, waiting until deadline at most: false when a job is still under way then.
    bool Close(std::chrono::steady_clock::time_point deadline);

    static bool IsDone(const Job& job);
    // The job's decode: done now on this thread when no worker began it, else waited for.
    // Once per job.
    static Result Take(Job& job);

private:
    void Work();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::shared_ptr<Job>> m_Queue;
    std::vector<std::thread> m_Workers;
    std::condition_variable m_Idle;
    bool m_Open = false;
    bool m_Stopping = false;
    int m_Busy = 0;
};

} // namespace platform
