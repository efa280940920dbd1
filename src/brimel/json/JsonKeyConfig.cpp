#include "brimel/json/JsonKeyConfig.hpp"

#include <cmath>

namespace Json {
namespace {

std::string ReplaceAll(const std::string& text, char from, const char* to)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

} // namespace

void JsonKeyConfig::Serialize(std::string& out) const
{
    // Each replacement runs over the whole text in this order; none of them makes text that a
    // later one would change again.
    std::string text = m_Document.serialize(false);
    text = ReplaceAll(text, ',', ",\n");
    text = ReplaceAll(text, '{', "{\n");
    text = ReplaceAll(text, '}', "\n}");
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
