// Decoded sample frames as the mixer reads them: a source gives frames by index, as floats in
// -1..1, mono or stereo. Sources do no locking; the mixer serialises access to each of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A whole sound decoded into memory, interleaved.
struct PcmData
{
    int channels = 0;   // 1 or 2
    int rate = 0;       // frames per second
    std::vector<float> samples;
    std::int64_t Frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

class PcmSource
{
public:
    virtual ~PcmSource() = default;
    virtual int Channels() const = 0;
    virtual int Rate() const = 0;
    virtual std::int64_t TotalFrames() const = 0;
    // Reads frame `index` (left, right; a mono source repeats its sample). False past the end
    // or when the data cannot be read.
    virtual bool ReadFrame(std::int64_t index, float& left, float& right) = 0;
};

class MemoryPcmSource final : public PcmSource
{
public:
    explicit MemoryPcmSource(std::shared_ptr<const PcmData> data)
        : m_Data(std::move(data))
    {
    }
    int Channels() const override { return m_Data->channels; }
    int Rate() const override { return m_Data->rate; }
    std::int64_t TotalFrames() const override { return m_Data->Frames(); }
    bool ReadFrame(std::int64_t index, float& left, float& right) override
    {
        if (index < 0 || index >= TotalFrames())
            return false;
        const std::size_t at = static_cast<std::size_t>(index) * static_cast<std::size_t>(m_Data->channels);
        left = m_Data->samples[at];
        right = m_Data->channels > 1 ? m_Data->samples[at + 1] : left;
        return true;
    }

private:
    std::shared_ptr<const PcmData> m_Data;
};

} // namespace platform
