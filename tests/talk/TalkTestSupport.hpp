// Shared pieces of the talk tests: a fixture with the application state reset and the talk hooks
// installed, a small 36-pixel font written with the generator's writers, and a talk layer that
// records what the manager asks of it.
#pragma once

#include "TalkSession.hpp"
#include "TalkTestFont.hpp"

#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/JqvWriter.hpp"
#include "common/TgaWriter.hpp"
#include "platform/Platform.hpp"
#include "support/HeadlessSession.hpp"
#include "talk/ADVManager.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/IADVTalkLayer.hpp"
#include "talk/IADVTalkServices.hpp"
#include "talk/MessageBuilders.hpp"
#include "talk/MultiDrawObject.hpp"
#include "talk/IDrawPhysicalLayer.hpp"
#include "talk/IFontPhysicalLayer.hpp"
#include "talk/TalkHooks.hpp"
#include "game/GameLayer.hpp"
#include "talk/stMessageSetting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace talktest {

// The folder the test binaries and the generated demo data live in.
inline std::filesystem::path BinaryFolder()
{
    // On failure, such as where /proc/self/exe does not exist, read_symlink sets ec instead of
    // throwing and returns an empty path, so the folder returned is then empty as well.
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// Program-start state around every test, with the talk hooks as the game installs them, the
// platform started at the given size and the engine's font slots and sprite table made.
class TalkFixture : public ::testing::Test
{
protected:
    // The backend is set up first because the talk session resets the application state and
    // installs the hooks on top of it. No screen is started here, so a test calls StartScreen
    // itself.
    void SetUp() override
    {
        m_Headless.SetUp();
        m_Talk.SetUp();
    }

    void TearDown() override
    {
        // Teardown runs in the reverse order. The session shuts the engine down and resets the
        // state while the headless backend still exists, and only then is the backend torn down.
        m_Talk.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    void StartScreen(int width = 640, int height = 480, std::uint32_t background = 0xFF000000u)
    {
        m_Talk.StartScreen(width, height, background);
    }
    void LoadTalkFont(int slot, const toolkit::JqvFont& font = TalkFont()) { m_Talk.LoadTalkFont(slot, font); }

private:
    // m_Headless is declared before m_Talk, so it is built first and destroyed last. That keeps
    // the reference that m_Talk takes in its initializer valid for m_Talk's whole life.
    testsupport::HeadlessSession m_Headless;
    TalkSession m_Talk {m_Headless};
};

// A talk layer that records what the manager asks of it.
class FakeTalkLayer : public IADVTalkLayer
{
public:
    // The counters live outside the layer and are held by reference, so a test can still read them
    // after the manager has deleted the layer. Here destroyed is set only by the destructor.
    struct Log
    {
        int updates = 0;
        int draws = 0;
        int resets = 0;
        int charaTableClears = 0;
        int imageCacheReleases = 0;
        bool destroyed = false;
    };

    // The log must outlive the layer, because the destructor writes into it.
    explicit FakeTalkLayer(Log& log) : m_Log(log) {}
    ~FakeTalkLayer() override { m_Log.destroyed = true; }

    void Update() override { ++m_Log.updates; }
    void Draw() override { ++m_Log.draws; }
    // Reset marks the layer finished and RequestStart clears that again. A new layer starts as
    // finished, so IsFinished is true until a start is requested.
    void Reset() override
    {
        ++m_Log.resets;
        finished = true;
    }
    // Nothing in this class lowers startFlag again. A test reads it, or clears it, to see whether
    // a start was requested.
    void RequestStart(const std::string& path) override
    {
        scriptPath = path;
        startFlag = true;
        finished = false;
    }
    bool IsFinished() const override { return finished; }
    stMessageSetting& MessageSetting() override { return settings; }
    void ClearCharaTable() override { ++m_Log.charaTableClears; }
    // Every recorded image is freed through the layer passed in, and then the list is emptied, so
    // a second call frees nothing twice.
    void ReleaseImageCache(IDrawPhysicalLayer& imageLayer) override
    {
        ++m_Log.imageCacheReleases;
        for (CSpriteSheet* image : images)
            imageLayer.FreeImage(image);
        images.clear();
    }

    std::string scriptPath;
    bool startFlag = false;
    bool finished = true;
    stMessageSetting settings;
    std::vector<CSpriteSheet*> images;

private:
    Log& m_Log;
};

// An image layer that records the draws asked of it and loads nothing.
class RecordingImageLayer : public IDrawPhysicalLayer
{
public:
    struct Call
    {
        const CSpriteSheet* image;
        CADVRect destination;
        int depth;
        CADVRect source;
        std::uint32_t colour;
        double angle;
        bool mirror;
    };

    CSpriteSheet* CreateScreenImage(int, int) override { return nullptr; }
    CSpriteSheet* LoadImage(const std::u16string&) override { return nullptr; }
    void FreeImage(CSpriteSheet*) override { ++freed; }
    // This records the colour as 0xFFFFFFFF and the angle as 0 whatever colour is passed. Only the
    // rotated variants keep the colour and angle they are given.
    void DrawImage(const CSpriteSheet* image, const CADVRect& dst, int depth, const CADVRect& src, std::uint32_t,
                   bool mirror) override
    {
        calls.push_back({image, dst, depth, src, 0xFFFFFFFFu, 0.0, mirror});
    }
    // The destination starts at (x, y) and takes its other two values from the source's Sx and Sy.
    // The call is then recorded through DrawImage, so the colour is dropped as it is there.
    void DrawImageAt(const CSpriteSheet* image, float x, float y, int depth, const CADVRect& src,
                     std::uint32_t colour, bool mirror) override
    {
        DrawImage(image, CADVRect(x, y, src.Sx, src.Sy), depth, src, colour, mirror);
    }
    void DrawImageRotated(const CSpriteSheet* image, const CADVRect& dst, int depth, const CADVRect& src,
                          std::uint32_t colour, double angle, bool mirror) override
    {
        calls.push_back({image, dst, depth, src, colour, angle, mirror});
    }
    void DrawImageRotatedAt(const CSpriteSheet* image, float x, float y, int depth, const CADVRect& src,
                            std::uint32_t colour, double angle, bool mirror) override
    {
        DrawImageRotated(image, CADVRect(x, y, src.Sx, src.Sy), depth, src, colour, angle, mirror);
    }

    std::vector<Call> calls;
    int freed = 0;
};

// A font layer with fixed metrics (ASCII half the size wide, everything else the size) that
// records what is drawn and which fonts are selected. Every size is "registered".
class RecordingFontLayer : public IFontPhysicalLayer
{
public:
    // colour is the argument given to DrawChar. fontSize and fontColour are the layer's state at
    // that moment, that is, the size from the last SetFont call and the colour from the last
    // SetColor call.
    struct Char
    {
        std::string text;
        float x;
        float y;
        int depth;
        std::uint32_t colour;   // as given
        std::uint16_t fontSize; // selected when drawn
        std::uint32_t fontColour;
    };

    void BeginObject() override { ++objects; }
    void EndObject() override {}
    void FinishObject() override {}
    bool DrawChar(std::string_view text, float x, float y, int depth, std::uint32_t colour) override
    {
        chars.push_back({std::string(text), x, y, depth, colour, size, colour_});
        return true;
    }
    // The advance depends only on the first byte. With size 36, "A" gives 18, while a UTF-8 kanji,
    // whose first byte is 0x80 or above, gives 36. The division is an integer one, so size 25
    // gives 12 for ASCII text. Empty text still gets the full size but returns false.
    bool MeasureChar(std::string_view text, int& advance, int& height) override
    {
        advance = !text.empty() && static_cast<unsigned char>(text[0]) < 0x80 ? size / 2 : size;
        height = size;
        return !text.empty();
    }
    // Every call is appended to fontsSelected, even when it repeats the current size, and it
    // always succeeds. This is what makes every size count as registered.
    bool SetFont(std::uint16_t newSize, std::uint16_t newFlags) override
    {
        size = newSize;
        flags = newFlags;
        fontsSelected.push_back(newSize);
        return true;
    }
    bool SetColor(std::uint32_t colour) override
    {
        colour_ = colour;
        return true;
    }
    std::uint16_t GetSize() const override { return size; }
    std::uint16_t GetFlags() const override { return flags; }
    std::uint32_t GetColor() const override { return colour_; }

    // The defaults are size 36, which matches the test font, flags 0 and white.
    std::uint16_t size = 36;
    std::uint16_t flags = 0;
    std::uint32_t colour_ = 0xFFFFFFFFu;
    std::vector<Char> chars;
    std::vector<std::uint16_t> fontsSelected;
    int objects = 0;
};

// The talk-layer services of the draw layer: real builders on the given context, images from a
// loader (or none), charas and the backlog as the test sets them, and a record of the calls.
class FakeTalkServices : public IADVTalkServices
{
public:
    // The settings are filled from the manager's defaults, so the builders start from the same
    // message settings the manager uses.
    explicit FakeTalkServices(DrawFunctionLayer& context) : m_Context(context)
    {
        ADVManager::FillMessageSetting(settings);
    }

    CSpriteSheet* CreateImage(const std::string& path) override
    {
        imagePaths.push_back(path);
        return loadImage ? loadImage(path) : nullptr;
    }
    // lastWrap is a default-constructed rect when no wrap is given. The build uses this object's
    // settings and not the caller's, so a test changes the settings field to affect it.
    std::shared_ptr<SentStringDrawObject> BuildMessageDrawObject(const CADVPoint& position, const std::string& text,
                                                                 int voiceFrames, std::uint32_t colour,
                                                                 const CADVRect* wrap) override
    {
        lastWrap = wrap ? *wrap : CADVRect();
        return ::BuildMessageDrawObject(m_Context, settings, position, text, voiceFrames, colour, wrap);
    }
    // Unlike the message builder, this one uses the settings s passed by the caller.
    std::shared_ptr<StringDrawObject> BuildStringDrawObject(const std::string& text, const CADVPoint& position,
                                                            const stMessageSetting& s, const CADVRect* wrap,
                                                            CADVRect& box) override
    {
        return ::BuildStringDrawObject(m_Context, text, position, s, wrap, box);
    }
    stMessageSetting& MessageSetting() override { return settings; }
    bool IsSkipping() const override { return skipping; }
    std::size_t BacklogCount() const override { return backlog.size(); }
    // at() throws std::out_of_range for an index at or past the backlog's size.
    const stBacklogEntry& BacklogEntry(std::size_t index) const override { return backlog.at(index); }
    const std::string* CharaDisplayName(int position) override
    {
        // The pointer returned below points into the map entry, which stays valid while that entry
        // is not erased.
        const auto found = names.find(position);
        return found == names.end() ? nullptr : &found->second;
    }
    std::shared_ptr<IDrawObject> GetCharaDrawObject(int slot, const CADVPoint& place, bool mirror) override
    {
        // Only slots that have a name get a picture. Any other slot yields nullptr and records no
        // request.
        if (names.find(slot) == names.end())
            return nullptr;
        pictureRequests.push_back({slot, place, mirror});
        // A body and a face, as a new-format chara picture is built.
        auto picture = MakeADVShared<MultiDrawObject>(CADVPoint(place.Px - 100, place.Py - 300));
        // charaImage is used as it is, so with the default nullptr both children are built without
        // a picture.
        CSpriteSheet* image = charaImage;
        picture->AddChild(CreateImageDrawObject(CADVPoint(place.Px - 100, place.Py - 300), image,
                                                CADVRect(0, 0, 200, 300), 0xFFFFFFFF, mirror));
        picture->AddChild(CreateImageDrawObject(CADVPoint(place.Px - 50, place.Py - 260), image,
                                                CADVRect(0, 0, 100, 80), 0xFFFFFFFF, mirror));
        return picture;
    }
    // operator[] inserts false for a position never set, so unknown positions report no mirroring
    // and also gain an entry in the map.
    bool GetMirror(int position) override { return mirrors[position]; }
    void ClearWorldEffects() override { ++worldEffectClears; }

    struct PictureRequest
    {
        int slot;
        CADVPoint place;
        bool mirror;
    };

    stMessageSetting settings;
    bool skipping = false;
    std::vector<stBacklogEntry> backlog;
    std::map<int, std::string> names;
    std::map<int, bool> mirrors;
    // While this is empty, CreateImage returns nullptr but still records the requested path.
    std::function<CSpriteSheet*(const std::string&)> loadImage;
    CSpriteSheet* charaImage = nullptr;
    std::vector<std::string> imagePaths;
    std::vector<PictureRequest> pictureRequests;
    CADVRect lastWrap;
    int worldEffectClears = 0;

private:
    // The draw layer given to the constructor must outlive these services, because both builders
    // run on it.
    DrawFunctionLayer& m_Context;
};

} // namespace talktest
