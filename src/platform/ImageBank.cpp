/*
 * ImageBank maps integer handles to Image records that share reference-counted Surfaces. Pictures
 * arrive by three load paths: at once (possibly reusing a decode ahead), on the loading thread
 * (results posted to the shared Inbox), or in the background (a BackgroundDecoder job taken in on
 * first use); Derive and MakeScreen make images without a file. Every query runs Pump, then Find,
 * which forces any pending background decode, so callers never see a half-taken load. Accept is
 * the single point where a decode becomes a loaded or failed image and where onSurfaceReady fires.
 */
#include "platform/ImageBank.hpp"

#include "platform/Log.hpp"
#include "platform/Streams.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace platform {
namespace {
// Far above any picture of the game; a larger file is refused rather than read.
constexpr std::size_t kMaxImageFileBytes = std::size_t {256} << 20;
} // namespace

// The inbox is shared with each queued loading-thread job, so a job finishing after the bank is
// gone still has somewhere to put its result.
ImageBank::ImageBank(bool pack)
    : m_Pack(pack)
    , m_Inbox(std::make_shared<Inbox>())
{
}

ImageBank::~ImageBank()
{
    // Decodes ahead end with their records.
    m_Ahead.clear();
    // A decode still queued reads through the stream table, which may lead back into the
    // platform this bank belongs to: let it end first.
    WaitForLoadingThread();
    // Every handle still held is given back to the registry, derived and screen images included.
    for (const auto& [handle, image] : m_Images)
        UnregisterHandle(handle);
}

// A failed decode keeps its error untouched, and an unpacking bank keeps the plain bitmap.
void ImageBank::Decoded::Finish(bool pack)
{
    if (!ok || !pack)
        return;
    packed = PackedPixels::Take(bitmap);
}

// Static, so the loading thread touches no bank state; a read failure returns ok false with the
// read's reason in error.
ImageBank::Decoded ImageBank::ReadAndDecode(int handle, const std::string& path, bool pack)
{
    Decoded decoded;
    decoded.handle = handle;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeStream(path, bytes, kMaxImageFileBytes, &decoded.error))
        return decoded;
    decoded.ok = DecodeImage(bytes.data(), bytes.size(), decoded.bitmap, &decoded.error);
    decoded.Finish(pack);
    return decoded;
}

int ImageBank::Load(const std::string& path, bool async)
{
    const int handle = RegisterHandle(this);
    Image& image = m_Images[handle];
    image.path = path;
    // The job captures a share of the inbox and copies of path and pack, never this; Pump later
    // feeds the posted result to Accept.
    if (async) {
        image.state = 1;
        std::shared_ptr<Inbox> inbox = m_Inbox;
        RunOnLoadingThread([inbox, handle, path, pack = m_Pack] {
            Decoded decoded = ReadAndDecode(handle, path, pack);
            std::lock_guard lock(inbox->mutex);
            inbox->results.push_back(std::move(decoded));
        });
        return handle;
    }
    Decoded decoded;
    decoded.handle = handle;
    std::vector<std::uint8_t> bytes;
    // A decode ahead of this picture serves this load or no one.
    auto ahead = m_Ahead.extract(path);
    // A file that cannot be read leaves its reason in decoded.error.
    if (ReadWholeStream(path, bytes, kMaxImageFileBytes, &decoded.error)) {
        // UseAhead blocks until the decode ahead ends; if it read other bytes, the picture is
        // decoded here instead.
        if (!ahead.empty() && UseAhead(ahead.mapped(), bytes, decoded)) {
            ++m_DecodedAheadTaken;
        } else {
            decoded.ok = DecodeImage(bytes.data(), bytes.size(), decoded.bitmap, &decoded.error);
            decoded.Finish(m_Pack);
        }
    }
    Accept(decoded);
    // Accept leaves state 0 or -1 here; a failed load at once leaves no handle behind, e.g. an
    // unreadable file returns -1 and its record is erased.
    if (image.state != 0) {
        m_Images.erase(handle);
        UnregisterHandle(handle);
        return -1;
    }
    return handle;
}

int ImageBank::LoadInBackground(const std::string& path)
{
    // A picture decoded ahead is as good as decoded: the plain load takes it.
    if (m_Ahead.count(path) != 0)
        return Load(path, false);
    // Only whether the file is there is found out now; it is read with its decode.
    std::uint64_t size = 0;
    // Only a file that cannot be opened or sized fails now; a bad decode surfaces later as a
    // failed handle.
    if (!StreamSize(path, size)) {
        Log::Printf("image \"%s\" not loaded: %s", path.c_str(), LastOpenFailure().c_str());
        return -1;
    }
    if (size > kMaxImageFileBytes) {
        Log::Printf("image \"%s\" not loaded: larger than %zu bytes (%llu)", path.c_str(), kMaxImageFileBytes,
                    static_cast<unsigned long long>(size));
        return -1;
    }
    const int handle = RegisterHandle(this);
    Image& image = m_Images[handle];
    image.path = path;
    image.state = 1;
    // The job reads through its own copy of path, so it does not depend on the caller's string.
    image.decoding = m_BackgroundDecoder.Add(
        [path](std::vector<std::uint8_t>& bytes, std::string& why) {
            return ReadWholeStream(path, bytes, kMaxImageFileBytes, &why);
        },
        m_Pack);
    // Listed so Pump can take the decode in once it is done, without waiting.
    m_Decoding.push_back(handle);
    return handle;
}

void ImageBank::StartBackgroundDecodes() { m_BackgroundDecoder.Open(); }

void ImageBank::TakeDecode(int handle, Image& image)
{
    // Moving the job out clears image.decoding first, so Accept's own Find does not re-enter
    // TakeDecode for this handle.
    const std::shared_ptr<BackgroundDecoder::Job> job = std::move(image.decoding);
    BackgroundDecoder::Result result = BackgroundDecoder::Take(*job);
    Decoded decoded;
    decoded.handle = handle;
    decoded.ok = result.ok;
    decoded.bitmap = std::move(result.bitmap);
    decoded.packed = std::move(result.packed);
    decoded.error = std::move(result.error);
    Accept(decoded);
}

ImageBank::Ahead ImageBank::ReadAndDecodeAhead(const std::string& path, bool pack)
{
    Ahead ahead;
    // The bytes are kept so a later load can check that it decoded the same file contents.
    ahead.read = ReadWholeStream(path, ahead.bytes, kMaxImageFileBytes, &ahead.decoded.error);
    if (ahead.read) {
        ahead.decoded.ok = DecodeImage(ahead.bytes.data(), ahead.bytes.size(), ahead.decoded.bitmap, &ahead.decoded.error);
        ahead.decoded.Finish(pack);
    }
    return ahead;
}

bool ImageBank::UseAhead(std::future<Ahead>& future, const std::vector<std::uint8_t>& bytes, Decoded& decoded)
{
    Ahead ahead = future.get();
    // A decode is a function of the bytes alone: the same bytes give the same picture, or the
    // same refusal. A file that changed in between is decoded anew.
    if (!ahead.read || ahead.bytes != bytes)
        return false;
    decoded.ok = ahead.decoded.ok;
    decoded.bitmap = std::move(ahead.decoded.bitmap);
    decoded.packed = std::move(ahead.decoded.packed);
    decoded.error = std::move(ahead.decoded.error);
    return true;
}

void ImageBank::DecodeAhead(const std::vector<std::string>& paths)
{
    // Clearing destroys the old futures; a future from std::async waits in its destructor for its
    // thread, so this can block.
    m_Ahead.clear();
    if (paths.empty())
        m_BackgroundDecoder.Close();
    for (const std::string& path : paths) {
        // A path listed twice gets one decode.
        if (m_Ahead.count(path) != 0)
            continue;
        try {
            m_Ahead.emplace(path, std::async(std::launch::async, &ReadAndDecodeAhead, path, m_Pack));
        } catch (const std::system_error&) {
            return; // no thread to be had: the loads decode the rest themselves
        }
    }
}

void ImageBank::WaitForDecodesAhead()
{
    for (auto& [path, ahead] : m_Ahead)
        ahead.wait();
}

bool ImageBank::StopReads(int timeoutMilliseconds)
{
    // One deadline is shared by every wait and by the decoder's Close; a negative timeout is
    // treated as 0. For example, with 100 ms and three reads under way, the whole call waits about
    // 100 ms at most, not 300.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMilliseconds));
    bool ended = true;
    for (auto& [path, ahead] : m_Ahead) {
        if (ahead.wait_until(deadline) != std::future_status::ready) {
            // Dropping the record would wait for the read after all: it is kept to the end of the
            // process instead, which does not wait for it.
            static auto* leftRunning = new std::vector<std::future<Ahead>>();
            leftRunning->push_back(std::move(ahead));
            ended = false;
        }
    }
    m_Ahead.clear();
    // False when either a decode ahead or a background read outlived the deadline.
    return m_BackgroundDecoder.Close(deadline) && ended;
}

void ImageBank::Accept(Decoded& decoded)
{
    Image* image = Find(decoded.handle);
    // A state other than 1 also covers a handle whose load has already settled, so a result is
    // never applied twice.
    if (!image || image->state != 1)
        return; // deleted while it was loading
    if (!decoded.ok) {
        Log::Printf("image \"%s\" not loaded: %s", image->path.c_str(), decoded.error.c_str());
        image->state = -1;
        return;
    }
    auto surface = std::make_shared<Surface>();
    surface->bitmap = std::move(decoded.bitmap);
    surface->packed = std::move(decoded.packed);
    image->surface = surface;
    image->x = 0;
    image->y = 0;
    // A loaded file's view always covers its whole bitmap, starting at 0,0.
    image->width = surface->bitmap.width;
    image->height = surface->bitmap.height;
    image->state = 0;
    if (onSurfaceReady)
        onSurfaceReady(surface);
}

void ImageBank::TakeFinishedDecodes()
{
    // Handles that were deleted, or whose decode Find already took in, are dropped; unfinished
    // ones stay listed.
    std::erase_if(m_Decoding, [this](int handle) {
        const auto it = m_Images.find(handle);
        if (it == m_Images.end() || !it->second.decoding)
            return true;
        if (!BackgroundDecoder::IsDone(*it->second.decoding))
            return false;
        TakeDecode(handle, it->second);
        return true;
    });
}

void ImageBank::Pump()
{
    if (!m_Decoding.empty())
        TakeFinishedDecodes();
    std::vector<Decoded> results;
    {
        std::lock_guard lock(m_Inbox->mutex);
        if (m_Inbox->results.empty())
            return;
        // Swapping under the lock lets Accept and onSurfaceReady run without holding the mutex the
        // loading thread posts through.
        results.swap(m_Inbox->results);
    }
    for (Decoded& decoded : results)
        Accept(decoded);
}

ImageBank::Image* ImageBank::Find(int handle)
{
    const auto it = m_Images.find(handle);
    if (it == m_Images.end())
        return nullptr;
    // This is where a query on a background load waits for its decode, or does it itself.
    if (it->second.decoding)
        TakeDecode(handle, it->second);
    return &it->second;
}

bool ImageBank::Delete(int handle)
{
    const auto it = m_Images.find(handle);
    if (it == m_Images.end())
        return false;
    // Images derived from this one keep the surface through their own shared_ptr; a later inbox
    // result for this handle is ignored by Accept.
    m_Images.erase(it);
    UnregisterHandle(handle);
    return true;
}

int ImageBank::HandleLoadState(int handle)
{
    Pump();
    const Image* image = Find(handle);
    return image ? image->state : -1;
}

bool ImageBank::Size(int handle, int& width, int& height)
{
    Pump();
    const Image* image = Find(handle);
    if (!image || image->state != 0)
        return false;
    width = image->width;
    height = image->height;
    return true;
}

int ImageBank::Derive(int x, int y, int width, int height, int source)
{
    Pump();
    const Image* from = Find(source);
    // Bounds are checked as x > width difference rather than x + width, which cannot overflow.
    // Example: source 100 wide, x 90, width 20: 90 > 80, so -1.
    if (!from || from->state != 0 || width <= 0 || height <= 0 || x < 0 || y < 0 || x > from->width - width
        || y > from->height - height)
        return -1;
    Image derived;
    derived.surface = from->surface;
    // Offsets add to the source's own, so an image derived from a derived image still addresses
    // the original surface.
    derived.x = from->x + x;
    derived.y = from->y + y;
    derived.width = width;
    derived.height = height;
    derived.state = 0;
    derived.path = from->path;
    const int handle = RegisterHandle(this);
    m_Images.emplace(handle, std::move(derived));
    return handle;
}

int ImageBank::MakeScreen(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return -1;
    auto surface = std::make_shared<Surface>();
    surface->bitmap.width = width;
    surface->bitmap.height = height;
    // A bank that packs serves a backend that draws into its screen images on the GPU.
    if (!m_Pack)
        surface->bitmap.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    surface->screen = true;
    Image image;
    image.surface = surface;
    image.width = width;
    image.height = height;
    image.state = 0;
    const int handle = RegisterHandle(this);
    m_Images.emplace(handle, std::move(image));
    if (onSurfaceReady)
        onSurfaceReady(surface);
    return handle;
}

bool ImageBank::Resolve(int handle, View& view, std::shared_ptr<Surface>* keep)
{
    Pump();
    Image* image = Find(handle);
    if (!image || image->state != 0 || !image->surface)
        return false;
    // The raw pointer is only as long-lived as some share of the surface; keep supplies one when
    // the draw outlasts the handle.
    view.surface = image->surface.get();
    view.x = image->x;
    view.y = image->y;
    view.width = image->width;
    view.height = image->height;
    if (keep)
        *keep = image->surface;
    return true;
}

bool ImageBank::IsScreen(int handle) const
{
    // Const, so neither Pump nor Find runs: a background load not yet taken in has state 1 and is
    // not a screen.
    const auto it = m_Images.find(handle);
    return it != m_Images.end() && it->second.state == 0 && it->second.surface && it->second.surface->screen
        && it->second.x == 0 && it->second.y == 0;
}

} // namespace platform
