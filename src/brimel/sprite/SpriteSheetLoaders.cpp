/*
 * Fills CSpriteSheet slots with images obtained through the shared image cache, either immediately
 * or through an async load list. The immediate loaders turn the platform's async flag off, unload
 * the sheet and give it one cached image as both draw and image handle. The async loaders turn the
 * flag on, register each image in the list with callbacks and mark the images as released
 * elsewhere. Callbacks find their sheet later through SheetFinder. For a definition, each image's
 * loaded callback derives one draw handle per cell cut from that image.
 */
#include "brimel/sprite/SpriteSheetLoaders.hpp"

#include "brimel/resource/ImageCache.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"

#include <functional>

namespace {

using Brimel::Resource::AsyncLoadResourceEntry;
using Brimel::Resource::AsyncLoadResourceList;

constexpr std::size_t kMaxPathCharacters = 1023;

// Paths longer than the platform's buffer are cut, at a character boundary.
std::string CutPath(const std::string& path)
{
    // Characters are counted by skipping UTF-8 continuation bytes (10xxxxxx). The cut falls before
    // the lead byte of character 1024, so at most 1023 whole characters are kept.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80 && ++characters > kMaxPathCharacters)
            return path.substr(0, i);
    }
    return path;
}

void ApplyColourKey(std::uint32_t colourKey)
{
    // No platform call exists for a transparent colour: the images carry alpha. Every caller
    // passes the default, so a different key is only reported.
    if (colourKey != kDefaultColourKey)
        platform::Log::Printf("colour key %06X ignored: images carry their own alpha", colourKey & 0xFFFFFF);
}

// Goes through the shared cache, so a path already held returns its existing handle. The cache is
// given PlatformDeleteImage to release the image.
int Acquire(const std::string& path,
            const Brimel::Resource::LoadImageFunction& load = &Brimel::Resource::PlatformLoadImage)
{
    return Brimel::Resource::AcquireCachedHandle(load, &Brimel::Resource::PlatformDeleteImage, path);
}

// One image held by the sheet itself, loaded through load.
void FillWithOneImage(const std::string& path, CSpriteSheet& sheet, bool bilinear, std::uint32_t colorKey,
                      const Brimel::Resource::LoadImageFunction& load)
{
    if (platform::GetUseASyncLoadFlag())
        platform::SetUseASyncLoadFlag(false);
    // The sheet is unloaded before refilling so its previous images are given back first.
    sheet.Unload();
    const std::string cut = CutPath(path);
    ApplyColourKey(colorKey);
    const int image = Acquire(cut, load);
    sheet.drawHandles = {image};
    sheet.imageHandles = {image};
    sheet.bilinear = bilinear;
    // Engine blend mode 1 is alpha in kBlendTable.
    sheet.blendMode = 1;
    sheet.imagesReleasedElsewhere = false;
    sheet.deleteDrawHandlesOnUnload = false;
}

// A callback must find its sheet when it runs, frames later. A sheet of the table is found again
// by its slot (the table may have been resized in between); any other sheet by its address.
std::function<CSpriteSheet*()> SheetFinder(CSpriteSheet& sheet)
{
    const CSpriteSheet* begin = SpriteSheetTable.data();
    const CSpriteSheet* end = begin + SpriteSheetTable.size();
    // Only an address inside the table's current storage is treated as a slot. The slot is
    // computed now because a later resize can move the storage.
    if (&sheet >= begin && &sheet < end) {
        const int slot = static_cast<int>(&sheet - begin);
        // SpriteSheetAt returns null once the slot is gone, and every callback skips a null sheet.
        return [slot] { return SpriteSheetAt(slot); };
    }
    CSpriteSheet* address = &sheet;
    return [address] { return address; };
}

} // namespace

void LoadSpriteSheet(const std::string& path, CSpriteSheet& sheet, bool bilinear, std::uint32_t colorKey)
{
    FillWithOneImage(path, sheet, bilinear, colorKey, &Brimel::Resource::PlatformLoadImage);
}

void LoadSpriteSheetInBackground(const std::string& path, CSpriteSheet& sheet, bool bilinear)
{
    FillWithOneImage(path, sheet, bilinear, kDefaultColourKey, &Brimel::Resource::PlatformLoadImageInBackground);
}

void AsyncLoadSpriteSheet(AsyncLoadResourceList& list, const std::string& path, CSpriteSheet& sheet, bool bilinear,
                          int blendMode, std::uint32_t colorKey)
{
    if (!platform::GetUseASyncLoadFlag())
        platform::SetUseASyncLoadFlag(true);
    sheet.Unload();
    const std::string cut = CutPath(path);
    ApplyColourKey(colorKey);
    const int image = Acquire(cut);
    auto find = SheetFinder(sheet);
    // This entry has no loaded callback. When the list finishes, the sheet is unloaded.
    list.Add(AsyncLoadResourceEntry(image, nullptr, [find](bool) {
        if (CSpriteSheet* s = find())
            s->Unload();
    }));
    sheet.drawHandles = {image};
    sheet.bilinear = bilinear;
    sheet.blendMode = blendMode;
    sheet.imagesReleasedElsewhere = true;
    sheet.deleteDrawHandlesOnUnload = false;
}

bool AsyncLoadSpriteSheetFromDef(AsyncLoadResourceList& list, const SpriteSheetDef& definition, CSpriteSheet& sheet,
                                 bool bilinear, int blendMode, std::uint32_t colorKey)
{
    if (!platform::GetUseASyncLoadFlag())
        platform::SetUseASyncLoadFlag(true);
    sheet.Unload();
    for (const std::string& file : definition.imageFiles) {
        ApplyColourKey(colorKey);
        sheet.imageHandles.push_back(Acquire(file));
    }
    // One zero placeholder per cell, filled in by each image's loaded callback. This gives
    // GetSpriteCellSize and ComputeDrawQuad a cell count to check against.
    sheet.drawHandles.assign(definition.cells.size(), 0);
    sheet.bilinear = bilinear;
    sheet.blendMode = blendMode;
    sheet.definition = &definition;
    sheet.imagesReleasedElsewhere = true;
    sheet.deleteDrawHandlesOnUnload = true;

    auto find = SheetFinder(sheet);
    const SpriteSheetDef* def = &definition;
    for (std::size_t i = 0; i < sheet.imageHandles.size(); ++i) {
        const int image = sheet.imageHandles[i];
        auto onLoaded = [find, def, i, image](bool ok) {
            CSpriteSheet* s = find();
            // The slot may have been loaded with something else since this entry was queued.
            if (!ok || !s || s->definition != def || i >= s->imageHandles.size() || s->imageHandles[i] != image
                || s->drawHandles.size() != def->cells.size())
                return;
            for (std::size_t c = 0; c < def->cells.size(); ++c) {
                const SpriteCell& cell = def->cells[c];
                // Cells cut from other images are left for those images' callbacks.
                if (cell.imageIndex != i)
                    continue;
                s->drawHandles[c] =
                    platform::Graphics().DeriveImage(cell.sourceX, cell.sourceY, cell.width, cell.height, image);
            }
        };
        // Every image of the definition registers the same finish action, which unloads the whole
        // sheet.
        auto onFinish = [find](bool) {
            if (CSpriteSheet* s = find())
                s->Unload();
        };
        list.Add(AsyncLoadResourceEntry(image, std::move(onLoaded), std::move(onFinish)));
    }
    // Always returns true.
    return true;
}
