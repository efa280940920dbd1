#include "brimel/json/JsonObject.hpp"

#include "brimel/text/Utf.hpp"
#include "platform/Log.hpp"
#include "platform/SafeFileWriter.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include <unistd.h>

namespace Json {
namespace {

// Settings files are a few kilobytes; anything far larger is not ours and is not read.
constexpr long kMaxFileBytes = 16L * 1024 * 1024;

// Reads a whole file. False when missing, empty, too large or unreadable.
bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok && size > kMaxFileBytes) {
        platform::Log::Printf("%s: %ld bytes is too large for a settings file; not read", path.c_str(), size);
        ok = false;
    }
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
        if (!ok)
            platform::Log::Printf("%s: could not be read", path.c_str());
    }
    std::fclose(f);
    return ok;
}


} // namespace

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
    try {
        const auto end = picojson::parse(parsed, text.begin(), text.end(), &error);
        // picojson stops after the first value; anything but white space after it is damage.
        if (error.empty() && std::any_of(end, text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); }))
            error = "unexpected text after the document";
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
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

int JsonObject::Load()
{
    std::string text;
    if (!ReadWholeFile(GetPath(), text))
        return 1;
    return Deserialize(text) ? 0 : 1;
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
    if (!platform::SafeFileWriter::Write(GetPath(), text))
        return 1;
    m_Dirty = 0;
    return 0;
}

} // namespace Json
