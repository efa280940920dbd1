// A small settings file in the save folder held as a JSON document: loaded whole, changed in
// memory, marked dirty, written back whole. Never throws to its caller: a file that cannot be
// read or parsed leaves the document as it was, and a write goes through a temporary file so a
// failed write never damages the old one. Only a regular file is read, and only 100 levels deep.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Json {

class JsonObject
{
public:
    // Room of the file-name buffer, in UTF-16 units (longer names are cut).
    static constexpr std::size_t kFileNameCapacity = 259;

    JsonObject() = default;
    virtual ~JsonObject() = default;

    virtual int GetVersion() const = 0;
    virtual std::u16string GetFileName() const = 0;
    // The text written by Save. The default is picojson's compact form.
    virtual void Serialize(std::string& out) const;
    // Parses text into the document. False, with the document unchanged, when the text is not
    // JSON or its root is not an object.
    virtual bool Deserialize(const std::string& text);

    // What a load found. Only Loaded changes the document.
    enum class eLoadResult
    {
        Loaded,
        Missing,
        Empty,
        Refused, // not a regular file, too large or unreadable
        NotJson, // read, but not JSON or not an object
    };

    // 0 when a non-empty file was read and parsed; 1 when it is missing, empty, unreadable or
    // not a JSON object (the document is then unchanged).
    int Load() { return LoadFile(nullptr) == eLoadResult::Loaded ? 0 : 1; }
    // Load with the reason; the file's bytes go to text (when given) whenever they were read, so
    // an owner can keep a file it could not use.
    eLoadResult LoadFile(std::string* text);
    // What LoadFile does with a file's bytes once it has read them: Empty, NotJson (logged with
    // the file's path) or Loaded; a leading UTF-8 byte-order mark is skipped (a file of nothing
    // else is Empty). For an owner whose text comes from elsewhere than the file.
    eLoadResult LoadText(const std::string& bytes);
    // 0 when the document was written; 1 when it is not dirty or could not be written (the old
    // file is then left as it was).
    int Save();

    // How Save replaces the file: platform::SafeFileWriter::Write unless an owner with its own
    // rules for its files (files it keeps aside) hands another writer. True when written.
    using FileWriter = bool (*)(const std::string& path, std::string_view bytes);
    void SetWriter(FileWriter writer) { m_Writer = writer; }

    // The folder the file lives in (UTF-8; the save folder), and the file's name in it.
    void SetFolder(const std::string& utf8Folder) { m_Folder = utf8Folder; }
    const std::string& GetFolder() const { return m_Folder; }
    void SetFileName(const std::u16string& name);
    // Folder + file name as a UTF-8 path.
    std::string GetPath() const;

    // Parses one JSON document (any root) with arrays and objects nested at most 100 levels.
    // False with a reason in error for anything else; out is then unspecified.
    static bool Parse(const std::string& text, picojson::value& out, std::string& error);

    void SetDirty(bool dirty) { m_Dirty = dirty ? 1 : 0; }
    bool IsDirty() const { return m_Dirty != 0; }

    picojson::value& Document() { return m_Document; }
    const picojson::value& Document() const { return m_Document; }

protected:
    std::uint8_t m_Dirty = 0;
    std::u16string m_FileName;
    std::string m_Folder;
    FileWriter m_Writer = nullptr;
    picojson::value m_Document {picojson::object {}};

public:
    bool operator==(const JsonObject&) const = default;
};

} // namespace Json
