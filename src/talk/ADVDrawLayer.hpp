// The fixed parts of a talk scene as its talk layer drives them: message window, message,
// name plates, chara pictures, choices, backlog view and backgrounds. A draw layer only makes
// draw objects and places them in its drawing context's draw list; the talk layer draws them.
#pragma once

#include "talk/DrawFunctionLayer.hpp"

#include <memory>
#include <string>
#include <vector>

class ADVDrawLayer
{
public:
    explicit ADVDrawLayer(std::shared_ptr<DrawFunctionLayer> context) : m_Context(std::move(context)) {}
    virtual ~ADVDrawLayer() = default;

    virtual void LoadImages() {}
    virtual void Reset() {}
    virtual void ShowWindow() {}
    virtual void SetAutoIndicator(bool on) {}
    virtual void HideWindowLayers() = 0;
    virtual void ShowWindowLayers() = 0;
    // The largest chara position (positions start at 0).
    virtual int GetMaxPosition() const = 0;
    virtual void SetMessage(int position, const std::string& text, int face, int voiceFrames) = 0;
    virtual void ShowChara(int position, bool speaking) = 0;
    virtual void RemoveChara(int position, bool wasSpeaking) = 0;
    virtual void SetSpeaker(int position) = 0;
    virtual void ClearSpeaker(int position) = 0;
    // One row per choice text, shown as given (a choice is not mark-up); rows are highlighted by
    // index and removed all together.
    virtual void BuildChoices(const std::vector<std::string>& texts) = 0;
    virtual void HighlightChoice(int row) = 0;
    virtual void UnhighlightChoice(int row) = 0;
    virtual void ClearChoices() = 0;
    virtual bool IsAboveOne(int n) const = 0;
    // towardStart: toward entry 0, the newest (the Down button); false: toward older entries
    // (the Up button, the side the up arrow marks).
    virtual void ScrollBacklog(bool towardStart) = 0;
    virtual void UpdateBacklogRows() = 0;
    virtual void OpenBacklog() = 0;
    virtual void CloseBacklog() = 0;
    virtual void DrawBG(int index) = 0;
    // Frames until the current message counts as shown (0 without one).
    virtual int GetRevealFramesLeft() const = 0;
    virtual std::shared_ptr<IDrawObject> GetPositionDrawObject(int position) = 0;

    const std::shared_ptr<DrawFunctionLayer>& Context() const { return m_Context; }

protected:
    std::shared_ptr<DrawFunctionLayer> m_Context;
};
