#include "brimel/font/FontFileLoad.hpp"

#include "platform/AsyncLoad.hpp"
#include "platform/Streams.hpp"

#include <atomic>
#include <mutex>

namespace Brimel {

// Shared with the loading thread; the thread only writes bytes and then the result.
struct FontFileLoad::State final : platform::IHandleOwner
{
    std::atomic<int> result {1}; // 1 reading, 0 read, -1 failed
    std::mutex mutex;
    std::vector<std::uint8_t> bytes;

    int HandleLoadState(int) override { return result.load(); }
};

namespace {

// Font files are small; anything larger than this is refused rather than read.
constexpr std::size_t kMaxFontFileBytes = std::size_t {16} << 20;

void ReadInto(const std::shared_ptr<FontFileLoad::State>& state, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    const bool ok = platform::ReadWholeStream(path, bytes, kMaxFontFileBytes);
    {
        std::lock_guard lock(state->mutex);
        state->bytes = std::move(bytes);
    }
    state->result.store(ok ? 0 : -1);
}

} // namespace

std::shared_ptr<FontFileLoad> FontFileLoad::Start(const std::string& path)
{
    std::shared_ptr<FontFileLoad> load(new FontFileLoad());
    load->m_State = std::make_shared<State>();
    load->m_Handle = platform::RegisterHandle(load->m_State.get());
    if (load->m_Handle <= 0)
        return nullptr;
    if (platform::GetUseASyncLoadFlag()) {
        // The job keeps the state alive even if the load is dropped before it runs.
        platform::RunOnLoadingThread([state = load->m_State, path] { ReadInto(state, path); });
    } else {
        ReadInto(load->m_State, path);
    }
    return load;
}

FontFileLoad::~FontFileLoad()
{
    if (m_Handle > 0)
        platform::UnregisterHandle(m_Handle);
}

std::vector<std::uint8_t> FontFileLoad::TakeBytes()
{
    std::lock_guard lock(m_State->mutex);
    return std::move(m_State->bytes);
}

} // namespace Brimel
