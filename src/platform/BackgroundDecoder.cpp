#include "platform/BackgroundDecoder.hpp"

#include <atomic>
#include <system_error>

namespace platform {
namespace {
// Two decodes at a time leave the processors to what the frames need (the renderer's threads,
// the loading thread, pictures decoded ahead).
constexpr int kWorkerCount = 2;
} // namespace

class BackgroundDecoder::Job
{
public:
    Job(ReadFunction read, bool pack)
        : m_Read(std::move(read))
        , m_Pack(pack)
    {
    }

    // Reads and decodes once, whoever asks first; a second caller waits for the first.
    void Run()
    {
        std::call_once(m_Once, [this] {
            std::vector<std::uint8_t> bytes;
            if (m_Read(bytes, m_Result.error))
                m_Result.ok = DecodeImage(bytes.data(), bytes.size(), m_Result.bitmap, &m_Result.error);
            else if (m_Result.error.empty())
                m_Result.error = "cannot be read";
            if (m_Result.ok && m_Pack)
                m_Result.packed = PackedPixels::Take(m_Result.bitmap);
            m_Read = nullptr;
            m_Done.store(true);
        });
    }

    bool Done() const { return m_Done.load(); }
    Result& Decoded() { return m_Result; }

private:
    ReadFunction m_Read;
    bool m_Pack = false;
    std::once_flag m_Once;
    std::atomic<bool> m_Done {false};
    Result m_Result;
};

BackgroundDecoder::~BackgroundDecoder()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    for (std::thread& worker : m_Workers)
        worker.join();
}

std::shared_ptr<BackgroundDecoder::Job> BackgroundDecoder::Add(ReadFunction read, bool pack)
{
    auto job = std::make_shared<Job>(std::move(read), pack);
    {
        std::lock_guard lock(m_Mutex);
        m_Queue.push_back(job);
    }
    m_Wake.notify_one();
    return job;
}

void BackgroundDecoder::Open()
{
    {
        std::lock_guard lock(m_Mutex);
        if (m_Open)
            return;
        m_Open = true;
    }
    try {
        while (static_cast<int>(m_Workers.size()) < kWorkerCount)
            m_Workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the jobs are done by their Take.
    }
    m_Wake.notify_all();
}

void BackgroundDecoder::Close()
{
    std::unique_lock lock(m_Mutex);
    m_Open = false;
    m_Idle.wait(lock, [this] { return m_Busy == 0; });
}

bool BackgroundDecoder::Close(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_Mutex);
    m_Open = false;
    return m_Idle.wait_until(lock, deadline, [this] { return m_Busy == 0; });
}

void BackgroundDecoder::Work()
{
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || (m_Open && !m_Queue.empty()); });
        if (m_Stopping)
            return;
        std::shared_ptr<Job> job = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Nobody else holds a job whose picture was deleted: it is dropped undone. A job
        // already taken is done, and Run returns at once.
        if (job.use_count() == 1)
            continue;
        ++m_Busy;
        lock.unlock();
        job->Run();
        job.reset();
        lock.lock();
        --m_Busy;
        m_Idle.notify_all();
    }
}

bool BackgroundDecoder::IsDone(const Job& job) { return job.Done(); }

BackgroundDecoder::Result BackgroundDecoder::Take(Job& job)
{
    job.Run();
    return std::move(job.Decoded());
}

} // namespace platform
