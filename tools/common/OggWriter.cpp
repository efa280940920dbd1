/*
 * Encodes interleaved 16-bit PCM into an in-memory Ogg Vorbis stream with libvorbis. It sets up
 * the VBR info and comments, puts the three header packets on their own pages, then feeds samples
 * in chunks of at most 1024 frames and pulls the encoded blocks and pages after each chunk. A
 * zero-length write signals the end of the stream, after which pages are drained until the
 * end-of-stream page appears or the stream is flushed. WriteOggFile treats an empty result as
 * failure before handing the bytes to the replacing writer.
 */
#include "common/OggWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace toolkit {
namespace {

// An Ogg page is its header bytes followed directly by its body bytes.
void Append(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

} // namespace

std::string EncodeOgg(const std::vector<std::int16_t>& samples, int channels, int rate,
                      const std::vector<std::string>& comments, float quality, std::uint32_t serial)
{
    // Rejects a channel count outside 1 to 8, or a rate that is not positive, before any libvorbis
    // state exists, so nothing needs clearing.
    if (channels < 1 || channels > 8 || rate <= 0)
        return {};
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only vi has been initialized at this point, so it is the only thing cleared when the VBR
    // mode cannot be set up.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    // The ENCODER tag always comes ahead of the caller's comments, which are added as complete
    // KEY=value strings.
    vorbis_comment_add_tag(&vc, "ENCODER", "datagen");
    for (const std::string& c : comments)
        vorbis_comment_add(&vc, c.c_str());

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial));

    std::string out;
    ogg_packet header, headerComment, headerCode;
    // The three header packets (identification, comment, codebooks) must sit on pages of their own
    // before any audio. Flushing forces them out even though the pages are not full.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0)
        Append(out, page);

    // Trailing samples that do not fill a whole frame are ignored: 5 samples in stereo give 2
    // frames.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    bool eos = false;
    while (!eos) {
        // chunk drops to 0 once every frame has been handed over (or at once when there are none),
        // and that pass becomes the end-of-stream signal.
        const std::size_t chunk = std::min<std::size_t>(1024, frames - done);
        if (chunk == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (std::size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(samples[(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]) / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            done += chunk;
        }
        // Drains every block libvorbis has ready. The null op argument leaves packet output to the
        // bitrate manager, whose packets are then pulled one by one.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Stops taking pages once the end-of-stream page has been appended, which also
                // ends the outer loop.
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
        // Setting eos here ends the loop even when no page carried the end-of-stream flag, so a
        // second zero-length write never happens.
        if (chunk == 0 && !eos) {
            // Everything was handed over; flush whatever is left.
            while (ogg_stream_flush(&os, &page) != 0)
                Append(out, page);
            eos = true;
        }
    }

    // Teardown runs in reverse order of setup and is reached on every path that got past the
    // encoder init.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool WriteOggFile(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int rate,
                  const std::vector<std::string>& comments, float quality)
{
    const std::string bytes = EncodeOgg(samples, channels, rate, comments, quality);
    // EncodeOgg returns empty only on failure, since a successful stream holds at least its header
    // pages.
    if (bytes.empty()) {
        std::fprintf(stderr, "ogg encoding failed for %s\n", path.c_str());
        return false;
    }
    return WriteFileReplacing(path, bytes);
}

} // namespace toolkit
