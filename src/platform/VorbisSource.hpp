// Ogg Vorbis through vorbisfile, read with platform::Streams() so that music is found in the
// archives like any other file. A source streams from its file; DecodeVorbis decodes a whole
// file into memory. Also reads the LOOPSTART / LOOPLENGTH comments.
#pragma once

#include "platform/PcmSource.hpp"
#include "platform/Streams.hpp"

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
    // Ogg page is not read. A chained file (logical streams one after another, as two files put
    // together give) plays its streams in turn, each in the first one's channels and rate.
    static std::unique_ptr<VorbisSource> Open(const std::string& path, std::string* error = nullptr);

    int Channels() const override { return m_Channels; }
    int Rate() const override { return m_Rate; }
    std::int64_t TotalFrames() const override { return m_Total; }
    bool ReadFrame(std::int64_t index, float& left, float& right) override;

    // The first stream's comments.
    const std::vector<std::string>& Comments() const { return m_Comments; }

private:
    friend bool DecodeVorbis(const std::string& path, PcmData& out, std::vector<std::string>& comments,
                             std::string* error);
    VorbisSource() = default;
    // Open, where measureEnds says whether each stream's end is found by decoding its last
    // pages (a source that streams) or left to be found by the caller (a whole decode).
    static std::unique_ptr<VorbisSource> OpenFile(const std::string& path, std::string* error, bool measureEnds);
    // Makes the decoder that of `link`, opening it when another link's was in use; false (with
    // why) when it does not open.
    bool UseLink(std::size_t link, std::string& why);
    bool Refill(std::size_t link, std::int64_t from);

    // One logical stream: its bytes in the file, its own layout, and where its frames fall
    // among the source's.
    struct Link
    {
        std::int64_t begin = 0; // bytes [begin, end) of the file
        std::int64_t end = 0;
        int channels = 0;
        int rate = 0;
        std::int64_t frames = 0; // at its own rate, as many as decode
        // The last frame that vorbisfile's seek finds by granule positions it can trust: those
        // of the pages before the last one. Frames after it are reached by decoding on.
        std::int64_t trusted = 0;
        std::int64_t first = 0;  // its first frame among the source's frames
        std::int64_t length = 0; // its frames at the source's rate
    };
    struct Stream;
    struct Decoder;
    // Decodes the link's last pages to count the frames it really holds; false (the decoder
    // then unusable) when they do not decode.
    bool MeasureEnd(Decoder& decoder, Link& link, std::int64_t declared) const;
    // vorbisfile on bytes [begin, end) of the file; the reason in error when it does not open.
    static std::unique_ptr<Decoder> OpenDecoder(StreamHandle handle, std::int64_t begin, std::int64_t end,
                                                std::string& error);
    std::unique_ptr<Stream> m_Stream; // declared before the decoder, which reads through it
    std::vector<Link> m_Links;
    std::unique_ptr<Decoder> m_Decoder; // of one link at a time
    int m_Channels = 0;
    int m_Rate = 0;
    std::int64_t m_Total = 0;
    std::vector<std::string> m_Comments;
    // Decoded frames [m_BlockStart, m_BlockStart + frames) of link m_BlockLink at its own rate,
    // interleaved in the source's channels.
    std::vector<float> m_Block;
    std::size_t m_BlockLink = 0;
    std::int64_t m_BlockStart = 0;
    std::int64_t m_DecoderPos = 0; // next frame of its link the decoder gives without a seek
    bool m_Failed = false;         // the decoder reported an error: it is not called again
};

// Decodes a whole file. False (with the reason in error, when given) when it cannot be read;
// comments are returned too.
bool DecodeVorbis(const std::string& path, PcmData& out, std::vector<std::string>& comments,
                  std::string* error = nullptr);

} // namespace platform
