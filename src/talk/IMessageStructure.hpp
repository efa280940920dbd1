// One node of parsed talk mark-up: it measures its last line and lays itself out into draw
// objects (handed to a callback) from a pen position, wrapping inside an optional rectangle.
// Nodes are made by the parser and never change after parsing.
#pragma once

#include "talk/CADVRect.hpp"
#include "talk/MessageLayoutCallback.hpp"

#include <memory>
#include <string>
#include <vector>

class DrawFunctionLayer;
class IMessageStructure;
struct stMessageSetting;

using MessageNodes = std::vector<std::shared_ptr<IMessageStructure>>;

class IMessageStructure
{
public:
    explicit IMessageStructure(eMessageType type) : m_Type(type) {}
    virtual ~IMessageStructure() = default;

    // The box (x, y, w, h) of the node's last line, laid out from the pen.
    virtual void Measure(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX,
                         CADVPoint* pen, int lineHeight, CADVRect& box) = 0;
    // Makes the node's draw objects; the pen after the node goes to outPen. wrap may be null.
    virtual void Layout(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX,
                        CADVPoint* pen, int lineHeight, const MessageLayoutCallback& callback, const CADVRect* wrap,
                        CADVPoint* outPen) = 0;
    // False when the node takes no child (the parser then fails).
    virtual bool AddChild(std::shared_ptr<IMessageStructure> child) = 0;
    // False when the node takes no attribute.
    virtual bool SetAttribute(const std::string& attribute) = 0;

    eMessageType Type() const { return m_Type; }

private:
    eMessageType m_Type;
};
