// A talk layer as the talk system's logic sees it: stepped and drawn every frame, with hooks for
// sounds, voice lengths and the moment a message is advanced. No data of its own; the manager
// reaches it through IADVTalkLayer.
#pragma once

#include "talk/IADVTalkLayer.hpp"

#include <string>

class ADVLayer : public IADVTalkLayer
{
public:
    ~ADVLayer() override = default;

    // Called by Update just before the draw objects are stepped.
    virtual void OnStep() {}
    void Update() override = 0;
    void Draw() override = 0;
    virtual void PlaySE(int kind) {}
    // Frames the speaker's voice lasts; -1: no voice.
    virtual int GetVoiceFrames(const std::u16string& speakerId, int voice) { return -1; }
    // Before the script is resumed or started while the message is busy, when a skip starts and
    // when the backlog closes.
    virtual void OnAdvance() {}
};
