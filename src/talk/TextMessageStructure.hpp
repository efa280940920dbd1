// A run of plain text (UTF-8, escapes already removed): one draw object per character, line
// breaks at "\n" and at the wrap rectangle's right edge. Also lays out ruby readings.
#pragma once

#include "talk/IMessageStructure.hpp"

class TextMessageStructure final : public IMessageStructure
{
public:
    TextMessageStructure() : IMessageStructure(eMessageType::Text) {}
    explicit TextMessageStructure(std::string text) : IMessageStructure(eMessageType::Text), m_Text(std::move(text)) {}

    void Measure(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                 int lineHeight, CADVRect& box) override;
    void Layout(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                int lineHeight, const MessageLayoutCallback& callback, const CADVRect* wrap,
                CADVPoint* outPen) override;
    bool AddChild(std::shared_ptr<IMessageStructure>) override { return false; }
    bool SetAttribute(const std::string&) override { return false; }

    // type Text: the settings' text font and letter spacing; type Ruby: the ruby font and ruby
    // spacing. Pause characters get the settings' pause extra after the last of a run.
    void LayoutRun(eMessageType type, const stMessageSetting& settings, DrawFunctionLayer& context,
                   float* lineStartX, CADVPoint* pen, int lineHeight, const MessageLayoutCallback& callback,
                   const CADVRect* wrap, CADVPoint* outPen) const;
    void MeasureRun(eMessageType type, const stMessageSetting& settings, DrawFunctionLayer& context,
                    float* lineStartX, CADVPoint* pen, int lineHeight, CADVRect& box) const;

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }

private:
    std::string m_Text;
};
