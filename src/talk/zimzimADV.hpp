// The game's talk layer: the generic layer plus the world's per-frame pass and its effects, the
// game's two talk sounds, the game's draw layer and the game's script API (the message
// position and window layouts, the screen wipe, the world object manager).
#pragma once

#include "talk/BasicADVLayer.hpp"

class zimzimADVDrawLayer;

class zimzimADV final : public BasicADVLayer
{
public:
    zimzimADV(std::shared_ptr<IDrawPhysicalLayer> imageLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
              std::shared_ptr<InputFunctionLayer> inputLayer);
    ~zimzimADV() override;

    // The world's activation and loop-wrap pass, then the talk.
    void Update() override;
    // The world's effects, then the talk's draw list.
    void Draw() override;
    // 0: the stage-clear jingle; 1: the floor breaking; other kinds are silent.
    void PlaySE(int kind) override;
    // No voices play: a voice lasts no frames.
    int GetVoiceFrames(const std::u16string& speakerId, int voice) override;
    std::shared_ptr<ADVDrawLayer> GetDrawLayer() override;
    void RegisterGameScriptApi(lua_State* L) override;
    void ClearWorldEffects() override;

    // ---- The script API (class marnADV) ---------------------------------------------------------
    void setMessagePos(int x, int y);
    void resetMessagePos();
    void setEndingMode(int frames);
    void setDefaultMode(int frames);

    zimzimADVDrawLayer& GameDrawLayer() const { return *m_GameDrawLayer; }

private:
    std::shared_ptr<zimzimADVDrawLayer> m_GameDrawLayer;
};
