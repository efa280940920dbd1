// The image handles of a graphics backend: loading (at once, at once with the decode behind, or
// on the loading thread), derived images, screen images and their pixels. Both backends keep
// their images here and differ only in how they draw them. Main thread only, except the decode
// jobs it hands to the loading thread, which touch nothing but their own inbox, and the decodes
// ahead and behind, which hand back their result.
#pragma once

#include "platform/AsyncLoad.hpp"
#include "platform/BackgroundDecoder.hpp"
#include "platform/ImageDecoder.hpp"
#include "platform/PackedPixels.hpp"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class ImageBank final : public IHandleOwner
{
public:
    // The pixels of a loaded file or a screen image, shared by every image derived from it.
    struct Surface
    {
        // Its size always; its pixels unless they are kept packed (loaded files of a bank that
        // packs) or the bank's backend draws into it elsewhere (screen images of such a bank).
        Bitmap bitmap;
        PackedPixels packed;
        bool screen = false;
        // Bumped whenever the pixels change (drawing into a screen image), so a backend
        // knows its copy is stale.
        std::uint64_t version = 0;
        // Whatever the backend keeps for these pixels (the SDL textures); freed with the surface.
        std::shared_ptr<void> backendData;
    };

    // A loaded image resolved to its pixels: the rectangle (x, y, width, height) of surface.
    struct View
    {
        Surface* surface = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // pack: keep the pixels of loaded files packed (for a backend that draws from textures and
    // unpacks a picture only to make them); they are packed where they are decoded.
    explicit ImageBank(bool pack = false);
    ~ImageBank() override;
    ImageBank(const ImageBank&) = delete;
    ImageBank& operator=(const ImageBank&) = delete;

    int Load(const std::string& path, bool async);
    // A load at once as far as its callers can tell, whose read and decode run on other threads:
    // the file must open now (-1 when it does not), and the first query of the handle (its size,
    // its pixels, a derived image, its load state) waits for the decode or does it. A file that
    // does not read or decode leaves a failed handle, as a failed background load does.
    int LoadInBackground(const std::string& path);
    // Lets the reads and decodes of loads in the background begin on their own threads (until
    // then a picture is decoded when it is first used).
    void StartBackgroundDecodes();
    bool Delete(int handle);
    bool Size(int handle, int& width, int& height);
    int Derive(int x, int y, int width, int height, int source);
    int MakeScreen(int width, int height);
    // The view of a loaded image; false while loading, failed or unknown. keep, when given, gets
    // a share of the surface (for a draw carried out later, after the handle may be gone).
    bool Resolve(int handle, View& view, std::shared_ptr<Surface>* keep = nullptr);
    bool IsScreen(int handle) const;
    int Count() const { return static_cast<int>(m_Images.size()); }

    int HandleLoadState(int handle) override;
    // Takes the finished background decodes in (main thread). Called by every query.
    void Pump();

    // Pictures that loads at once will soon ask for: each is read and decoded on a thread of its
    // own meanwhile, and such a load takes those pixels when the file still holds the bytes that
    // were decoded. No handle is made and a load's result is that of a plain load; only the
    // time differs. A new list replaces the old one, and whatever the old one decoded that no
    // load took is dropped (an empty list drops everything, waiting for decodes under way: the
    // decodes read through the stream table, so the engine drops them before its file system
    // goes; the reads and decodes behind also wait for the next StartBackgroundDecodes). Meant
    // for a handful of pictures at a time.
    void DecodeAhead(const std::vector<std::string>& paths);
    // Loads that took pixels decoded ahead, since the bank was made.
    int DecodedAheadTaken() const { return m_DecodedAheadTaken; }
    // Tests: blocks until every decode ahead has read and decoded its picture.
    void WaitForDecodesAhead();
    // DecodeAhead({}) with a bounded wait, for the end of the run: the decodes ahead are dropped
    // and the reads behind stop beginning, and those under way are waited for timeoutMilliseconds
    // at most. False when one still runs then; it is left to run, and whoever tears down what
    // it reads through must leave without waiting for it.
    bool StopReads(int timeoutMilliseconds);

    // Called on the main thread when a surface gets its pixels (the SDL backend uploads them).
    std::function<void(const std::shared_ptr<Surface>&)> onSurfaceReady;

private:
    struct Decoded
    {
        int handle = -1;
        bool ok = false;
        Bitmap bitmap;
        PackedPixels packed;
        std::string error;

        // Packs the pixels of a decoded picture when asked to.
        void Finish(bool pack);
    };

    struct Image
    {
        std::shared_ptr<Surface> surface;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int state = 1; // 1 loading, 0 loaded, -1 failed
        std::string path;
        // The decode of a load in the background, until it is taken in.
        std::shared_ptr<BackgroundDecoder::Job> decoding;
    };

    // Filled by the loading thread, emptied by Pump; outlives the bank while jobs are queued.
    struct Inbox
    {
        std::mutex mutex;
        std::vector<Decoded> results;
    };

    // One picture decoded ahead, on a thread of its own: the bytes it read and their decode.
    struct Ahead
    {
        bool read = false;
        std::vector<std::uint8_t> bytes;
        Decoded decoded;
    };

    static Decoded ReadAndDecode(int handle, const std::string& path, bool pack);
    static Ahead ReadAndDecodeAhead(const std::string& path, bool pack);
    // Waits for the decode ahead and moves its picture into decoded when it decoded exactly
    // these bytes; false otherwise.
    static bool UseAhead(std::future<Ahead>& future, const std::vector<std::uint8_t>& bytes, Decoded& decoded);
    void Accept(Decoded& decoded);
    // The image of handle, its decode in the background taken in first (waiting for it).
    Image* Find(int handle);
    // Takes in the decodes in the background that are done, without waiting.
    void TakeFinishedDecodes();
    // Takes in image's decode in the background, waiting for it or doing it.
    void TakeDecode(int handle, Image& image);

    const bool m_Pack;
    std::unordered_map<int, Image> m_Images;
    // Handles whose decode in the background was not taken in yet.
    std::vector<int> m_Decoding;
    BackgroundDecoder m_BackgroundDecoder;
    std::shared_ptr<Inbox> m_Inbox;
    // Waiting for a future is how its decode is awaited, also when the record is dropped.
    std::unordered_map<std::string, std::future<Ahead>> m_Ahead;
    int m_DecodedAheadTaken = 0;
};

} // namespace platform
