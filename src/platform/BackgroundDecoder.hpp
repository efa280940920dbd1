// Decodes of pictures that are loaded long before anyone draws them, done by two worker threads
// once the decoder is opened (the first frame is on screen by then), or by whoever needs a
// picture first, whichever comes first. A job holds its file's bytes: no worker reads a file.
#pragma once

#include "platform/ImageDecoder.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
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
        Bitmap bitmap;
        std::string error;
    };
    class Job;

    BackgroundDecoder() = default;
    // Stops the workers; jobs they did not begin stay undone (their Take decodes them).
    ~BackgroundDecoder();
    BackgroundDecoder(const BackgroundDecoder&) = delete;
    BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

    std::shared_ptr<Job> Add(std::vector<std::uint8_t> bytes);
    // Lets the workers begin on the jobs, in the order they came. Until then nothing is decoded
    // but what Take asks for. Once is enough; later calls do nothing.
    void Open();
    bool IsOpen() const { return m_Open.load(); }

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
    std::atomic<bool> m_Open {false};
    bool m_Stopping = false;
};

} // namespace platform
