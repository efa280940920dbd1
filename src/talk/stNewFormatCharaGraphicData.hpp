// A picture of setting.xml: a body template with one face cell of a bordered face sheet drawn
// into it. Plain record; the images belong to the talk layer's image cache.
#pragma once

#include "talk/ICharaGraphicData.hpp"

class CSpriteSheet;

struct stNewFormatCharaGraphicData final : ICharaGraphicData
{
    CSpriteSheet* templateImage = nullptr;
    int width = 0;
    int height = 0;
    int heightSpace = 0;
    int sideFaceNum = 1; // faces per row of the sheet; always positive
    int centerX = 0;
    int faceNum = 0;
    int faceStartNum = 0;
    CSpriteSheet* faceImage = nullptr;
    int faceX = 0;
    int faceY = 0;
    int faceWidth = 0;
    int faceHeight = 0;

    int GetFaceStartNum() const override { return faceStartNum; }
    int GetFaceNum() const override { return faceNum; }
};
