// An option tag around text, <name:attribute>children</name>: the settings' option handler turns
// the tag into a font size, flags or colour, switched on before the children and back after.
// Tags the handler does not know lay their children out unchanged.
#pragma once

#include "talk/IMessageStructure.hpp"

#include <cstdint>
#include <optional>

class TextOptionMessageStructure final : public IMessageStructure
{
public:
    explicit TextOptionMessageStructure(std::string name)
        : IMessageStructure(eMessageType::Option), m_Name(std::move(name))
    {
    }

    void Measure(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                 int lineHeight, CADVRect& box) override;
    void Layout(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX, CADVPoint* pen,
                int lineHeight, const MessageLayoutCallback& callback, const CADVRect* wrap,
                CADVPoint* outPen) override;
    bool AddChild(std::shared_ptr<IMessageStructure> child) override
    {
        m_Children.push_back(std::move(child));
        return true;
    }
    bool SetAttribute(const std::string& attribute) override
    {
        m_Attribute = attribute;
        return true;
    }

    const std::string& Name() const { return m_Name; }
    const std::string& Attribute() const { return m_Attribute; }
    const MessageNodes& Children() const { return m_Children; }

private:
    std::string m_Name;
    std::string m_Attribute;
    std::optional<std::uint16_t> m_Flags;
    std::optional<std::uint32_t> m_Colour;
    std::optional<std::uint32_t> m_Size;
    MessageNodes m_Children;
};
