// The application's font slots, g_FontTable (part of the engine's state, EngineState.hpp): null or
// an owned CFontSprite2D per slot. Created with ten slots at engine start; fonts are loaded,
// deleted and the table emptied by the application's start-up and shutdown.
#pragma once

#include "brimel/font/CFontSprite2D.hpp"

#include <memory>
#include <vector>

namespace Brimel {

inline constexpr int kFontSlotCount = 10;

extern std::vector<std::unique_ptr<CFontSprite2D>>& g_FontTable;

// Exactly kFontSlotCount slots; slots added are null, fonts in slots cut off are deleted.
void CreateFontSlots();
// The font in a slot; null for an empty slot or one outside the table.
CFontSprite2D* GetFont(int slot);
// Deletes the font of a slot (its pages go back) and leaves the slot null.
void DeleteFont(int slot);
// Makes a new font in a slot from a font file and its pages; on failure the slot stays empty.
// The slot's previous font is deleted first.
bool LoadFontIntoSlot(int slot, const std::string& path, const char* pageExtension);
// Deletes every font and empties the table.
void DeleteAllFonts();

} // namespace Brimel
