// The talk layer as the talk manager reaches it: step, draw, reset, start a script, the end of
// the script, its message settings and its caches. The game's talk layer (zimzimADV) implements
// it; tests put their own.
#pragma once

#include <string>

class IDrawPhysicalLayer;
struct stMessageSetting;

class IADVTalkLayer
{
public:
    virtual ~IADVTalkLayer() = default;

    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Reset() = 0;
    // Stores the script path, sets the start flag and clears the finished flag: the script
    // starts on the next Update.
    virtual void RequestStart(const std::string& scriptPath) = 0;
    virtual bool IsFinished() const = 0;
    virtual stMessageSetting& MessageSetting() = 0;
    // Shutdown: empty the character table, then free every cached image through the image
    // layer and empty the cache.
    virtual void ClearCharaTable() = 0;
    virtual void ReleaseImageCache(IDrawPhysicalLayer& imageLayer) = 0;
};
