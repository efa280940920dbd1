// Shared by the save-record tests: a fixture with its own save folder and fresh records, and a
// msgpack byte builder for hand-made files (built with the msgpack library itself, so the files
// do not come from the code under test).
#pragma once

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "platform/SafeFileWriter.hpp"
#include "app/SaveData.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <dirent.h>
#include <string>
#include <string_view>
#include <vector>

namespace savetest {

class Bytes
{
public:
    Bytes()
        : m_Packer(m_Buffer)
    {
    }
    Bytes& Version(unsigned long long v = kSaveFileVersion) { return Uint(v); }
    Bytes& Int(long long v)
    {
        m_Packer.pack_int64(v);
        return *this;
    }
    Bytes& Uint(unsigned long long v)
    {
        m_Packer.pack_uint64(v);
        return *this;
    }
    Bytes& Array(std::uint32_t n)
    {
        m_Packer.pack_array(n);
        return *this;
    }
    // An array of n zeros.
    Bytes& Zeros(std::uint32_t n)
    {
        Array(n);
        for (std::uint32_t i = 0; i < n; ++i)
            m_Packer.pack_int(0);
        return *this;
    }
    Bytes& String(std::string_view s)
    {
        m_Packer.pack_str(static_cast<std::uint32_t>(s.size()));
        m_Packer.pack_str_body(s.data(), s.size());
        return *this;
    }
    Bytes& Bin(std::string_view s)
    {
        m_Packer.pack_bin(static_cast<std::uint32_t>(s.size()));
        m_Packer.pack_bin_body(s.data(), s.size());
        return *this;
    }
    Bytes& Raw(std::string_view s)
    {
        m_Buffer.write(s.data(), s.size());
        return *this;
    }
    std::string Data() const { return std::string(m_Buffer.data(), m_Buffer.size()); }

private:
    msgpack::sbuffer m_Buffer;
    msgpack::packer<msgpack::sbuffer> m_Packer;
};

inline std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A save folder of its own, fresh records, no links and no injected write failure.
class SaveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_SaveFolder = m_Folder.Path() + "/";
        g_GameScene = eGameScene::Title;
        g_SaveData = SaveData {};
        g_GlobalSaveData = GlobalSaveData {};
        SaveData::Links = {};
        GlobalSaveData::Links = {};
        platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::None);
        SaveFile::ResetRunState();
    }
    void TearDown() override
    {
        platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::None);
        SaveFile::ResetRunState();
        SaveData::Links = {};
        GlobalSaveData::Links = {};
        g_SaveData = SaveData {};
        g_GlobalSaveData = GlobalSaveData {};
        g_SaveFolder.clear();
    }

    const testsupport::TempFolder& Folder() const { return m_Folder; }

    // Names in the save folder that start with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(m_Folder.Path().c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.rfind(prefix, 0) == 0)
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }

private:
    testsupport::TempFolder m_Folder;
};

} // namespace savetest
