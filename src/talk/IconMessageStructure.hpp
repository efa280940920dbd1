// An icon inside text, <icon:name/>: a picture the settings' icon lookup resolves, placed on the
// pen's line like a character and wrapped like one.
#pragma once

#include "talk/IMessageStructure.hpp"

#include <cstdint>

class IconMessageStructure final : public IMessageStructure
{
public:
    IconMessageStructure() : IMessageStructure(eMessageType::Icon) {}

    void Measure(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                 int lineHeight, CADVRect& box) override;
    void Layout(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                int lineHeight, const MessageLayoutCallback& callback, const CADVRect* wrap,
                CADVPoint* outPen) override;
    bool AddChild(std::shared_ptr<IMessageStructure>) override { return false; }
    bool SetAttribute(const std::string& attribute) override
    {
        m_Name = attribute;
        return true;
    }

    const std::string& Name() const { return m_Name; }
    const CADVRect& Source() const { return m_Source; }

private:
    std::string m_Name;
    CADVRect m_Source; // as last returned by the icon lookup
    std::uint32_t m_Colour = 0;
};
