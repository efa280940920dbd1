#include "brimel/json/JsonObject.hpp"

#include "brimel/text/Utf.hpp"
#include "platform/Log.hpp"
#include "platform/RegularFileReader.hpp"
#include "platform/SafeFileWriter.hpp"

#include <algorithm>
#include <cctype>
#include <exception>

namespace Json {
namespace {

// Settings files are a few kilobytes; anything far larger is not ours and is not read.
constexpr std::size_t kMaxFileBytes = 16u * 1024 * 1024;

// Levels of arrays and objects a document may nest, the root included. picojson's own parse
// context counts arrays only, so a file of nested objects could recurse until the stack ends.
constexpr std::size_t kMaxDepth = 100;

// picojson's parse context with one depth count for arrays and objects alike.
class BoundedParseContext
{
public:
    BoundedParseContext(picojson::value* out, std::size_t depthLeft, bool& tooDeep)
        : m_Out(out)
        , m_DepthLeft(depthLeft)
        , m_TooDeep(tooDeep)
    {
    }
    BoundedParseContext(const BoundedParseContext&) = delete;
    BoundedParseContext& operator=(const BoundedParseContext&) = delete;

    bool set_null()
    {
        *m_Out = picojson::value();
        return true;
    }
    bool set_bool(bool b)
    {
        *m_Out = picojson::value(b);
        return true;
    }
#ifdef PICOJSON_USE_INT64
    bool set_int64(std::int64_t i)
    {
        *m_Out = picojson::value(i);
        return true;
    }
#endif
    bool set_number(double f)
    {
        *m_Out = picojson::value(f);
        return true;
    }
    template <typename Iter>
    bool parse_string(picojson::input<Iter>& in)
    {
        *m_Out = picojson::value(picojson::string_type, false);
        return picojson::_parse_string(m_Out->get<std::string>(), in);
    }
    bool parse_array_start() { return Open(picojson::array_type); }
    template <typename Iter>
    bool parse_array_item(picojson::input<Iter>& in, std::size_t)
    {
        picojson::array& a = m_Out->get<picojson::array>();
        a.push_back(picojson::value());
        BoundedParseContext item(&a.back(), m_DepthLeft - 1, m_TooDeep);
        return picojson::_parse(item, in);
    }
    bool parse_array_stop(std::size_t) { return true; }
    bool parse_object_start() { return Open(picojson::object_type); }
    template <typename Iter>
    bool parse_object_item(picojson::input<Iter>& in, const std::string& key)
    {
        picojson::object& o = m_Out->get<picojson::object>();
        BoundedParseContext item(&o[key], m_DepthLeft - 1, m_TooDeep);
        return picojson::_parse(item, in);
    }
    bool parse_object_stop() { return true; }

private:
    bool Open(int type)
    {
        if (m_DepthLeft == 0) {
            m_TooDeep = true;
            return false;
        }
        *m_Out = picojson::value(type, false);
        return true;
    }

    picojson::value* m_Out;
    std::size_t m_DepthLeft;
    bool& m_TooDeep;
};

} // namespace

bool JsonObject::Parse(const std::string& text, picojson::value& out, std::string& error)
{
    error.clear();
    bool tooDeep = false;
    try {
        BoundedParseContext context(&out, kMaxDepth, tooDeep);
        picojson::input<std::string::const_iterator> in(text.begin(), text.end());
        const bool parsed = picojson::_parse(context, in);
        if (tooDeep) {
            error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        } else if (!parsed) {
            // picojson's own message quotes the rest of the line, which in a damaged file may be
            // the whole file; a few characters say where.
            error = "syntax error at line " + std::to_string(in.line()) + " near: ";
            for (auto it = in.cur(); it != text.end() && error.size() < 80 && *it != '\n'; ++it)
                if (static_cast<unsigned char>(*it) >= ' ')
                    error += *it;
        } else if (std::any_of(in.cur(), text.cend(),
                               [](char c) { return !std::isspace(static_cast<unsigned char>(c)); })) {
            // picojson stops after the first value; anything but white space after it is damage.
            error = "unexpected text after the document";
        }
    } catch (const std::exception& e) {
        // A number too large for a double: picojson refuses infinities by throwing, with an empty
        // message, which must not read as success.
        error = std::string("a number out of range") + (*e.what() ? std::string(": ") + e.what() : std::string());
    }
    return error.empty();
}

void JsonObject::SetFileName(const std::u16string& name)
{
    m_FileName = name.substr(0, kFileNameCapacity);
}

std::string JsonObject::GetPath() const
{
    std::string path = m_Folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + Brimel::Utf16ToUtf8(GetFileName());
}

void JsonObject::Serialize(std::string& out) const { out = m_Document.serialize(false); }

bool JsonObject::Deserialize(const std::string& text)
{
    picojson::value parsed;
    std::string error;
    if (!Parse(text, parsed, error)) {
        platform::Log::Printf("%s: not JSON (%s)", GetPath().c_str(), error.c_str());
        return false;
    }
    if (!parsed.is<picojson::object>()) {
        platform::Log::Printf("%s: the document is not a JSON object", GetPath().c_str());
        return false;
    }
    m_Document = std::move(parsed);
    return true;
}

JsonObject::eLoadResult JsonObject::LoadFile(std::string* text)
{
    std::string bytes;
    std::string reason;
    switch (platform::RegularFileReader::Read(GetPath(), kMaxFileBytes, bytes, reason)) {
    case platform::RegularFileReader::eResult::Missing:
        return eLoadResult::Missing;
    case platform::RegularFileReader::eResult::Refused:
        platform::Log::Printf("%s: %s; not read", GetPath().c_str(), reason.c_str());
        if (text)
            *text = std::move(bytes);
        return eLoadResult::Refused;
    case platform::RegularFileReader::eResult::Ok:
        break;
    }
    const eLoadResult result = LoadText(bytes);
    if (text)
        *text = std::move(bytes);
    return result;
}

JsonObject::eLoadResult JsonObject::LoadText(const std::string& bytes)
{
    // Editors that save UTF-8 with a byte-order mark put it in front of the document; it is no
    // part of the JSON, and refusing it would lose what the player wrote.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string_view text = std::string_view(bytes).starts_with(kByteOrderMark)
        ? std::string_view(bytes).substr(kByteOrderMark.size())
        : std::string_view(bytes);
    if (text.empty())
        return eLoadResult::Empty;
    return Deserialize(std::string(text)) ? eLoadResult::Loaded : eLoadResult::NotJson;
}

int JsonObject::Save()
{
    if (!m_Dirty)
        return 1;
    std::string text;
    try {
        Serialize(text);
    } catch (const std::exception& e) {
        platform::Log::Printf("%s: could not be serialised (%s)", GetPath().c_str(), e.what());
        return 1;
    }
    const bool written = m_Writer ? m_Writer(GetPath(), text) : platform::SafeFileWriter::Write(GetPath(), text);
    if (!written)
        return 1;
    m_Dirty = 0;
    return 0;
}

} // namespace Json
