#include "platform/BackgroundDecoder.hpp"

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
    explicit Job(std::vector<std::uint8_t> bytes)
        : m_Bytes(std::move(bytes))
    {
    }

    // Decodes once, whoever asks first; a second caller waits for the first.
    void Run()
    {
        std::call_once(m_Once, [this] {
            m_Result.ok = DecodeImage(m_Bytes.data(), m_Bytes.size(), m_Result.bitmap, &m_Result.error);
            m_Bytes = {};
            m_Done.store(true);
        });
    }

    bool Done() const { return m_Done.load(); }
    Result& Decoded() { return m_Result; }

private:
    std::vector<std::uint8_t> m_Bytes;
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

std::shared_ptr<BackgroundDecoder::Job> BackgroundDecoder::Add(std::vector<std::uint8_t> bytes)
{
    auto job = std::make_shared<Job>(std::move(bytes));
    {
        std::lock_guard lock(m_Mutex);
        m_Queue.push_back(job);
    }
    m_Wake.notify_one();
    return job;
}

void BackgroundDecoder::Open()
{
    if (m_Open.exchange(true))
        return;
    try {
        while (static_cast<int>(m_Workers.size()) < kWorkerCount)
            m_Workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the jobs are decoded by their Take.
    }
    m_Wake.notify_all();
}

void BackgroundDecoder::Work()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            if (m_Stopping)
                return;
            job = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        // Nobody else holds a job whose picture was deleted: it is dropped undone. A job
        // already taken is done, and Run returns at once.
        if (job.use_count() > 1)
            job->Run();
    }
}

bool BackgroundDecoder::IsDone(const Job& job) { return job.Done(); }

BackgroundDecoder::Result BackgroundDecoder::Take(Job& job)
{
    job.Run();
    return std::move(job.Decoded());
}

} // namespace platform
