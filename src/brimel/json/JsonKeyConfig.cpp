#include "brimel/json/JsonKeyConfig.hpp"

#include <cmath>

namespace Json {

void JsonKeyConfig::Serialize(std::string& out) const
{
    // A line break after every ',' and '{' and before every '}' of the document's structure.
    // The same characters inside a string (a key name or a text value) belong to the string:
    // breaking them would change the name, or leave a newline inside quotes, which is not JSON.
    const std::string compact = m_Document.serialize(false);
    std::string text;
    text.reserve(compact.size() + compact.size() / 4);
    bool inString = false;
    bool escaped = false;
    for (const char c : compact) {
        if (inString) {
            text += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            text += c;
            break;
        case ',':
            text += ",\n";
            break;
        case '{':
            text += "{\n";
            break;
        case '}':
            text += "\n}";
            break;
        default:
            text += c;
            break;
        }
    }
    out = std::move(text);
}

double JsonKeyConfig::GetKey(int player, const std::string& key) const
{
    if (!m_Document.is<picojson::object>())
        return 0.0;
    const picojson::object& root = m_Document.get<picojson::object>();
    const auto member = root.find(PlayerMemberName(player));
    if (member == root.end() || !member->second.is<picojson::object>())
        return 0.0;
    const picojson::object& keys = member->second.get<picojson::object>();
    const auto value = keys.find(key);
    if (value == keys.end() || !value->second.is<double>())
        return 0.0;
    return value->second.get<double>();
}

bool JsonKeyConfig::SetKey(int player, const std::string& key, double value)
{
    if (!std::isfinite(value))
        return false;
    if (!m_Document.is<picojson::object>())
        m_Document = picojson::value(picojson::object {});
    picojson::object& root = m_Document.get<picojson::object>();
    picojson::value& member = root[PlayerMemberName(player)];
    if (!member.is<picojson::object>())
        member = picojson::value(picojson::object {});
    member.get<picojson::object>()[key] = picojson::value(value);
    return true;
}

} // namespace Json
