// Fuzzes the JSON document reader of the settings files (KeyMap.json) and its writer: never a
// crash or an unbounded recursion, however deep the nesting, and a round trip: a document that
// loads, once saved, loads again to the same document, in the key map's line-broken form and in
// the compact form alike. Inputs may be expanded (see fuzzsupport::Expand) to reach depths far
// past the limit.
#include "brimel/json/JsonKeyConfig.hpp"
#include "FuzzSupport.hpp"

#include <string>

namespace {

// 64 KiB: a one-byte unit such as "[" still nests 65,535 levels deep (the count's limit), 650
// times the reader's limit and deep enough to overflow the stack if the reader recursed without
// one. Larger expansions only made long strings and numbers, at a few milliseconds each.
constexpr std::size_t kMaxExpansion = std::size_t {1} << 16;

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    const std::string text = fuzzsupport::Expand(data, size, kMaxExpansion);

    // Any root, compact form.
    picojson::value parsed;
    std::string error;
    if (Json::JsonObject::Parse(text, parsed, error)) {
        Check(error.empty());
        picojson::value again;
        Check(Json::JsonObject::Parse(parsed.serialize(false), again, error));
        Check(again == parsed);
    } else {
        Check(!error.empty());
    }

    // The key map: an object root, saved with its line breaks, read back through the loader's
    // own path; the bindings read the same before and after.
    Json::JsonKeyConfig config;
    config.SetFileName(u"KeyMap.json");
    if (!config.Deserialize(text))
        return 0;
    std::string saved;
    config.Serialize(saved);
    Json::JsonKeyConfig reloaded;
    reloaded.SetFileName(u"KeyMap.json");
    Check(reloaded.Deserialize(saved));
    Check(reloaded.Document() == config.Document());
    std::string savedAgain;
    reloaded.Serialize(savedAgain);
    Check(savedAgain == saved);
    for (const auto& [name, member] : config.Document().get<picojson::object>()) {
        if (!member.is<picojson::object>() || name.rfind("Player", 0) != 0)
            continue;
        const int player = std::atoi(name.c_str() + 6);
        if (Json::JsonKeyConfig::PlayerMemberName(player) != name)
            continue;
        for (const auto& [key, value] : member.get<picojson::object>())
            Check(reloaded.GetKey(player, key) == config.GetKey(player, key));
    }
    return 0;
}
