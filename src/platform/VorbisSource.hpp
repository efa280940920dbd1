// Ogg Vorbis through vorbisfile, read with platform::Streams() so that music is found in the
// archives like any other file. A source streams from its file; DecodeVorbis decodes a whole
// file into memory. Also reads the LOOPSTART / LOOPLENGTH comments.
#pragma once

#include "platform/PcmSource.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The loop area that the comments describe (start >= 0 and length > 0: [start, start + length);
// start only: [start, total); length only: [0, length)). False when they give none. A later
// comment with the same key replaces an earlier one; a value without digits is ignored.
bool LoopFromOggComments(const std::vector<std::string>& comments, std::int64_t totalFrames,
                         std::int64_t& start, std::int64_t& end);

class VorbisSource final : public PcmSource
{
public:
    // An hour of stereo music at 128 kbit/s is about 58 MiB; a larger file is refused unread.
    static constexpr std::uint64_t kMaxOggFileBytes = std::uint64_t {64} << 20;

    ~VorbisSource() override;
    // Null when the file cannot be opened, is larger than kMaxOggFileBytes or is not Ogg Vorbis
    // (1 or 2 channels); error (when given) then says why. Whatever follows the last intact
    // Ogg page is not read.
    static std::unique_ptr<VorbisSource> Open(const std::string& path, std::string* error = nullptr);

    int Channels() const override { return m_Channels; }
    int Rate() const override { return m_Rate; }
    std::int64_t TotalFrames() const override { return m_Total; }
    bool ReadFrame(std::int64_t index, float& left, float& right) override;

    const std::vector<std::string>& Comments() const { return m_Comments; }

private:
    friend bool DecodeVorbis(const std::string& path, PcmData& out, std::vector<std::string>& comments,
                             std::string* error);
    VorbisSource() = default;
    bool Refill(std::int64_t index);

    struct File;
    std::unique_ptr<File> m_File;
    int m_Channels = 0;
    int m_Rate = 0;
    std::int64_t m_Total = 0;
    std::vector<std::string> m_Comments;
    // Decoded block [m_BlockStart, m_BlockStart + frames), interleaved.
    std::vector<float> m_Block;
    std::int64_t m_BlockStart = 0;
    std::int64_t m_DecoderPos = 0; // next frame the decoder gives without a seek
    bool m_Failed = false;         // the decoder reported an error: it is not called again
};

// Decodes a whole file. False (with the reason in error, when given) when it cannot be read;
// comments are returned too.
bool DecodeVorbis(const std::string& path, PcmData& out, std::vector<std::string>& comments,
                  std::string* error = nullptr);

} // namespace platform
