// A picture of old_setting.xml: every face is a whole cell of one sheet, cells without borders.
// Plain record; the image belongs to the talk layer's image cache.
#pragma once

#include "talk/ICharaGraphicData.hpp"

class CSpriteSheet;

struct stOldFormatCharaGraphicData final : ICharaGraphicData
{
    CSpriteSheet* image = nullptr;
    int width = 0;  // of one cell
    int height = 0;
    int sideFaceNum = 1; // cells per row; always positive
    int centerX = 0;
    int faceNum = 0;
    int faceStartNum = 0;

    int GetFaceStartNum() const override { return faceStartNum; }
    int GetFaceNum() const override { return faceNum; }
};
