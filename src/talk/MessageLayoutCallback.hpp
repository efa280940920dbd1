// What the message layout hands each draw object it makes to: the piece's kind, its UTF-8 bytes
// (null for pieces without text) and the object. Returns the frames the piece holds the reveal.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class IDrawObject;

enum class eMessageType : int
{
    Text = 0,
    Ruby = 1,
    Icon = 2,
    Option = 3,
};

using MessageLayoutCallback =
    std::function<int(eMessageType type, const char* bytes, std::size_t length, std::shared_ptr<IDrawObject>& object)>;
