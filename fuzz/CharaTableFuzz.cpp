// Fuzzes the talk charas' picture tables: the input, split at its first NUL into a setting.xml
// and an old_setting.xml, is served from memory and registered as a chara of a talk layer whose
// image and font layers only record; then the chara is placed on either side of the screen and
// its picture built, mirrored and not, for the faces at the edges of each picture the table
// describes. Nothing may crash, read out of bounds or throw past the layer.
//
// A position differs from the other on its side only in where the picture stands, and a side
// changes a cut only for the old format's anchor, as mirroring does only for the new format's
// face: so the chara is placed at one position of each side, and each face is cut on the left
// as it stands and on the right mirrored, which takes every one of those ways.
//
// The chara is placed as a listener: a speaker's name plate is laid out from the display name
// given here, never from the table, so it would cost a message layout per placing and find
// nothing the markup target does not.
#include "FuzzSupport.hpp"
#include "brimel/file/MemoryFileRegistry.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/IDrawPhysicalLayer.hpp"
#include "talk/IFontPhysicalLayer.hpp"
#include "talk/InputFunctionLayer.hpp"
#include "talk/stNewFormatCharaGraphicData.hpp"
#include "talk/stOldFormatCharaGraphicData.hpp"
#include "talk/zimzimADV.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

class NoImages final : public IDrawPhysicalLayer
{
public:
    CSpriteSheet* CreateScreenImage(int, int) override { return nullptr; }
    CSpriteSheet* LoadImage(const std::u16string&) override { return nullptr; }
    void FreeImage(CSpriteSheet*) override {}
    void DrawImage(const CSpriteSheet*, const CADVRect&, int, const CADVRect&, std::uint32_t, bool) override {}
    void DrawImageAt(const CSpriteSheet*, float, float, int, const CADVRect&, std::uint32_t, bool) override {}
    void DrawImageRotated(const CSpriteSheet*, const CADVRect&, int, const CADVRect&, std::uint32_t, double,
                          bool) override
    {
    }
    void DrawImageRotatedAt(const CSpriteSheet*, float, float, int, const CADVRect&, std::uint32_t, double,
                            bool) override
    {
    }
};

class FixedFonts final : public IFontPhysicalLayer
{
public:
    void BeginObject() override {}
    void EndObject() override {}
    void FinishObject() override {}
    bool DrawChar(std::string_view text, float, float, int, std::uint32_t) override { return !text.empty(); }
    bool MeasureChar(std::string_view text, int& advance, int& height) override
    {
        advance = 18;
        height = 36;
        return !text.empty();
    }
    bool SetFont(std::uint16_t, std::uint16_t) override { return true; }
    bool SetColor(std::uint32_t) override { return true; }
    std::uint16_t GetSize() const override { return 36; }
    std::uint16_t GetFlags() const override { return 0; }
    std::uint32_t GetColor() const override { return 0xFFFFFFFFu; }
};

constexpr std::size_t kPicturesLookedAt = 16;
constexpr std::size_t kEdgesPerPicture = 8;

// Held on the stack: a buffer from the heap would be filled by the address sanitizer, and its
// pages faulted in afresh, for every input.
struct Faces
{
    std::array<int, 4 + kPicturesLookedAt * kEdgesPerPicture> face;
    std::size_t count = 0;

    const int* begin() const { return face.data(); }
    const int* end() const { return face.data() + count; }
};

// The faces whose pictures are cut: the first few numbers, and for each picture the faces at its
// edges, where the cell arithmetic reaches its extremes (first and last cell, end of the first
// row) and where the next picture or none takes over, whatever numbers the table gives it. The
// first 16 pictures are enough: every cut still looks through all of them.
Faces FacesToCut(const stCharaData& chara)
{
    Faces faces {{-2, -1, 0, 1}, 4};
    const auto add = [&faces](std::int64_t face) {
        if (face >= std::numeric_limits<int>::min() && face <= std::numeric_limits<int>::max())
            faces.face[faces.count++] = static_cast<int>(face);
    };
    const std::size_t pictures = std::min(chara.pictures.size(), kPicturesLookedAt);
    for (std::size_t i = 0; i < pictures; ++i) {
        const auto& [picture, format] = chara.pictures[i];
        const std::int64_t first = picture->GetFaceStartNum();
        const std::int64_t count = picture->GetFaceNum();
        const std::int64_t side = format == eCharaGraphicFormat::New
            ? static_cast<const stNewFormatCharaGraphicData&>(*picture).sideFaceNum
            : static_cast<const stOldFormatCharaGraphicData&>(*picture).sideFaceNum;
        const std::array<std::int64_t, kEdgesPerPicture> edges {
            first - 1, first, first + 1, first + side - 1, first + side, first + count - 2, first + count - 1,
            first + count};
        for (const std::int64_t face : edges)
            add(face);
    }
    std::sort(faces.face.begin(), faces.face.begin() + static_cast<std::ptrdiff_t>(faces.count));
    faces.count = static_cast<std::size_t>(
        std::unique(faces.face.begin(), faces.face.begin() + static_cast<std::ptrdiff_t>(faces.count))
        - faces.face.begin());
    return faces;
}

// The inner position of each side.
constexpr int kLeftInner = 1;
constexpr int kRightInner = 2;

const char kEmptyScript[] = "\xEF\xBB\xBF-- empty\n";

// An input with nothing after its NUL, or with none, has an empty old table, and one that starts
// with its NUL an empty setting table. The registry does not serve an empty block, and asking the
// disk for the name instead cost every such input a failed open; a lone NUL is what the table
// reader makes of an empty file. (Only the empty input leaves the setting table missing.)
const char kEmptyTable[] = "";

zimzimADV& Talk()
{
    static zimzimADV* talk = [] {
        fuzzsupport::QuietStdout();
        fuzzsupport::QuietLog();
        Brimel::File::RegisterMemoryFile("talk/script/lib.lua", kEmptyScript, sizeof kEmptyScript - 1);
        Brimel::File::RegisterMemoryFile("talk/script/regData.lua", kEmptyScript, sizeof kEmptyScript - 1);
        auto* layer = new zimzimADV(std::make_shared<NoImages>(), std::make_shared<FixedFonts>(),
                                    std::make_shared<InputFunctionLayer>());
        layer->InitSlotsAndScript();
        layer->Reset();
        return layer;
    }();
    return *talk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zimzimADV& talk = Talk();
    // Served straight from the input, which outlives the run: the registry only points at it.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    std::string_view setting = input.substr(0, split);
    if (setting.empty() && split != std::string_view::npos)
        setting = std::string_view(kEmptyTable, sizeof kEmptyTable);
    std::string_view old = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    if (old.empty())
        old = std::string_view(kEmptyTable, sizeof kEmptyTable);
    static const std::string settingName = "fuzz/setting.xml";
    static const std::string oldName = "fuzz/old_setting.xml";
    Brimel::File::RegisterMemoryFile(settingName, setting.data(), setting.size());
    Brimel::File::RegisterMemoryFile(oldName, old.data(), old.size());

    talk.LoadCharaSetting(nullptr, "f", "fuzz", "F");
    if (const auto found = talk.CharaTable().find("f"); found != talk.CharaTable().end()) {
        const Faces faces = FacesToCut(found->second);
        for (const int position : {kLeftInner, kRightInner}) {
            try {
                talk.inactive("f", position, 0);
            } catch (const std::runtime_error&) {
                std::abort(); // a registered chara at a valid position is always placed
            }
            const bool mirror = position == kRightInner;
            for (const int face : faces)
                talk.BuildCharaDrawObject(position, CADVPoint(500, 977), mirror, face);
        }
        // Leaves the layer as the set-up's reset left it, without building that reset's window
        // again for every input: only the chara's own slot and picture were touched.
        talk.deleteChara("f");
    }
    talk.ClearCharaTable();
    talk.ClearDrawObjects();
    // The names stay registered, pointing at nothing, which the registry does not serve: making
    // their entries afresh for every input took a name and a node from the heap each time.
    Brimel::File::RegisterMemoryFile(settingName, nullptr, 0);
    Brimel::File::RegisterMemoryFile(oldName, nullptr, 0);
    return 0;
}
