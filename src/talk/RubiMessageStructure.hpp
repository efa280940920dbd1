// A base text with its reading (ruby) centred one ruby size above it: <rubi:reading>base</rubi>.
// The base is laid out as ordinary text; the reading goes between two font switches.
#pragma once

#include "talk/IMessageStructure.hpp"
#include "talk/TextMessageStructure.hpp"

class RubiMessageStructure final : public IMessageStructure
{
public:
    RubiMessageStructure() : IMessageStructure(eMessageType::Ruby) {}

    void Measure(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                 int lineHeight, CADVRect& box) override;
    void Layout(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                int lineHeight, const MessageLayoutCallback& callback, const CADVRect* wrap,
                CADVPoint* outPen) override;
    // The single base; a later child replaces it.
    bool AddChild(std::shared_ptr<IMessageStructure> child) override;
    // The reading.
    bool SetAttribute(const std::string& attribute) override;

    const std::string& Reading() const { return m_Reading; }
    const std::shared_ptr<IMessageStructure>& Base() const { return m_Child; }

private:
    std::string m_Reading;
    std::shared_ptr<IMessageStructure> m_Child;
    TextMessageStructure m_ReadingText;
};
