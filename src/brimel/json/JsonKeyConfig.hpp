// The key-binding document: one JSON object per player ("Player0", "Player1", ...) mapping key
// names to numbers. Printed with one member per line so that players can read and edit it.
// Which keys exist and what they mean belongs to the key-configuration code.
#pragma once

#include "brimel/json/JsonObject.hpp"

#include <string>

namespace Json {

class JsonKeyConfig final : public JsonObject
{
public:
    int GetVersion() const override { return 1; }
    std::u16string GetFileName() const override { return m_FileName; }
    // Compact JSON, then a line break after every "," and "{" and before every "}" outside strings.
    void Serialize(std::string& out) const override;

    // The number under key in player n's object; 0.0 when the player or the key is missing or
    // holds something other than a number.
    double GetKey(int player, const std::string& key) const;
    // Stores value under key in player n's object (made when missing, replaced when it is not an
    // object). False for a value JSON cannot hold (NaN, infinity); the document is then unchanged.
    // Does not mark the document dirty.
    bool SetKey(int player, const std::string& key, double value);

    static std::string PlayerMemberName(int player) { return "Player" + std::to_string(player); }
};

} // namespace Json
