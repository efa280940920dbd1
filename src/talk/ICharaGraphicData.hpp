// One picture of a talk chara, as a picture table describes it: which face numbers it covers.
// The two table formats derive from it. Records only; the talk layer builds the draw objects.
#pragma once

class ICharaGraphicData
{
public:
    virtual ~ICharaGraphicData() = default;
    virtual int GetFaceStartNum() const = 0;
    virtual int GetFaceNum() const = 0;
};
