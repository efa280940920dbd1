// The game's talk draw layer: the 1920 x 1080 message window with its button pictures and
// button-glyph labels, the message, two name-plate places, four chara positions, choice rows,
// the backlog view and three backgrounds. It owns the objects it makes, never their images
// (the talk layer's image cache does).
#pragma once

#include "talk/ADVDrawLayer.hpp"
#include "talk/CADVRect.hpp"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class CSpriteSheet;
class IADVTalkServices;
class SentStringDrawObject;

class zimzimADVDrawLayer final : public ADVDrawLayer
{
public:
    static constexpr int kPositionCount = 4;
    static constexpr int kBackgroundCount = 3;
    static constexpr float kMessageX = 463.0f;
    static constexpr float kMessageY = 830.0f;

    zimzimADVDrawLayer(std::shared_ptr<DrawFunctionLayer> context, IADVTalkServices* talkLayer);
    ~zimzimADVDrawLayer() override;

    void LoadImages() override;
    void Reset() override;
    void ShowWindow() override;
    void SetAutoIndicator(bool on) override;
    void HideWindowLayers() override;
    void ShowWindowLayers() override;
    int GetMaxPosition() const override { return kPositionCount - 1; }
    void SetMessage(int position, const std::string& text, int face, int voiceFrames) override;
    void ShowChara(int position, bool speaking) override;
    void RemoveChara(int position, bool wasSpeaking) override;
    void SetSpeaker(int position) override;
    void ClearSpeaker(int position) override;
    void BuildChoices(const std::vector<std::string>& texts) override;
    void HighlightChoice(int row) override;
    void UnhighlightChoice(int row) override;
    void ClearChoices() override;
    bool IsAboveOne(int n) const override { return n > 1; }
    void ScrollBacklog(bool towardStart) override;
    void UpdateBacklogRows() override;
    void OpenBacklog() override;
    void CloseBacklog() override;
    void DrawBG(int index) override;
    int GetRevealFramesLeft() const override;
    std::shared_ptr<IDrawObject> GetPositionDrawObject(int position) override;

    // The scripts' window layouts: mode 1 (ending) or 0 (default). Clears depths 0 to 12, lets go
    // of the charas, name plates, message, window frame and choice rows (in the default layout
    // also of the button pictures and their glyph labels) and builds that layout's window frame,
    // faded in over fadeFrames when that is above 0.
    void SetWindowLayout(int mode, int fadeFrames);

    // 0 default, 1 ending layout; other values switch the window and message operations off.
    int WindowMode() const { return m_WindowMode; }
    void SetWindowMode(int mode) { m_WindowMode = mode; }
    CADVPoint MessagePosition() const { return {m_MessageX, m_MessageY}; }
    void SetMessagePosition(float x, float y)
    {
        m_MessageX = x;
        m_MessageY = y;
    }
    int NamePlateCount() const { return m_NamePlateCount; }
    int BacklogCursor() const { return m_BacklogCursor; }
    const std::shared_ptr<SentStringDrawObject>& CurrentMessage() const { return m_Message; }
    const std::shared_ptr<IDrawObject>& NamePlate(int position) const;
    const std::shared_ptr<IDrawObject>& CharaPicture(int position) const;
    const std::shared_ptr<IDrawObject>& WindowFrame() const { return m_WindowFrame; }
    const std::vector<std::pair<std::shared_ptr<IDrawObject>, std::shared_ptr<IDrawObject>>>& ChoiceRows() const
    {
        return m_ChoiceRows;
    }
    CSpriteSheet* SystemImage() const { return m_Images[0]; }

private:
    enum ButtonSlot : int
    {
        ButtonA = 0,
        ButtonX,
        ButtonXOn,
        ButtonB,
        ButtonBOn,
        ButtonL,
        ButtonLOn,
        ButtonR,
        ButtonCount,
    };

    static bool ValidPosition(int position) { return position >= 0 && position < kPositionCount; }
    // Flags an object for deletion, takes it out of the list and lets go of it.
    void Discard(std::shared_ptr<IDrawObject>& object);
    void BuildNamePlate(int position);
    void BuildCharaPicture(int position);
    void RemoveNamePlate(int position);
    std::shared_ptr<IDrawObject> MakeGlyphLabel(const char* keyboardGlyph, const char* padGlyph, CADVPoint keyboardAt,
                                                CADVPoint padAt) const;

    IADVTalkServices* m_TalkLayer;
    int m_WindowMode = 0;
    // talksystem, auto, backlog, backlog_up, backlog_down, three backgrounds, eight buttons.
    std::array<CSpriteSheet*, 16> m_Images {};
    std::array<std::shared_ptr<IDrawObject>, 5> m_GlyphLabels; // A, X, B, L, R
    std::shared_ptr<IDrawObject> m_BacklogLabel;
    std::array<std::shared_ptr<IDrawObject>, ButtonCount> m_Buttons;
    std::shared_ptr<IDrawObject> m_WindowFrame;
    std::shared_ptr<IDrawObject> m_BacklogBackground;
    std::shared_ptr<IDrawObject> m_UpArrow;
    std::shared_ptr<IDrawObject> m_DownArrow;
    std::shared_ptr<SentStringDrawObject> m_Message;
    std::array<std::pair<bool, std::shared_ptr<IDrawObject>>, kPositionCount> m_NamePlates {};
    std::vector<std::pair<std::shared_ptr<IDrawObject>, std::shared_ptr<IDrawObject>>> m_ChoiceRows;
    std::array<std::shared_ptr<IDrawObject>, kPositionCount> m_CharaPictures;
    int m_BacklogCursor = 0;
    int m_BacklogViewStart = 0;
    float m_MessageX = kMessageX;
    float m_MessageY = kMessageY;
    int m_NamePlateCount = 0;
};
