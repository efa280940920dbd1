#include "app/GameFonts.hpp"

#include "app/GlobalSaveData.hpp"
#include "brimel/font/ButtonGlyphs.hpp"
#include "brimel/font/CBaseFontSheet.hpp"
#include "brimel/font/FontFiles.hpp"
#include "brimel/font/FontTable.hpp"
#include "platform/Log.hpp"

void LoadGameFonts()
{
    for (const Brimel::FontFileRow& row : Brimel::kFontFiles) {
        // A missing font is not an error the game reports; the log still says which one.
        if (!Brimel::LoadFontIntoSlot(row.slot, row.path, Brimel::kFontPageExtension))
            platform::Log::Printf("font slot %d stays empty (%s)", row.slot, row.path);
    }
}

void RegisterButtonGlyphs()
{
    Brimel::RegisterButtonGlyphs(g_GlobalSaveData.SwapDecideCancel[0], g_GlobalSaveData.SwapDecideCancel[1]);
}
