// compression.dat parsing: well-formed lists, and every malformed shape giving what the rules
// say (never an exception, never a huge allocation from a forged count).
#include "brimel/file/CompressionList.hpp"
#include "common/CompressionListWriter.hpp"

#include <gtest/gtest.h>
#include <algorithm>
#include <msgpack.hpp>

namespace {

using Brimel::File::CompressionList;
using Brimel::File::ParseCompressionList;

// Wraps the parser over a std::string's bytes with no error output, so each case's bytes go in
// unchanged.
CompressionList Parse(const std::string& bytes)
{
    return ParseCompressionList(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Serialises any msgpack-packable value into a std::string, for cases that need whole valid
// documents.
template <typename T>
std::string Pack(const T& value)
{
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, value);
    return std::string(buffer.data(), buffer.size());
}

TEST(CompressionListTest, NamesComeFromCodePage932WithTheirIntegers)
{
    toolkit::CompressionListWriter writer;
    ASSERT_TRUE(writer.Add("img/a.png", 3, -4));
    ASSERT_TRUE(writer.Add("talk/あ.txt"));
    // Backslash kept as written: lookups must use the same spelling, since the list does not unify
    // separators.
    ASSERT_TRUE(writer.Add("img\\b.png")); // stored as given: keys are matched exactly
    const std::vector<std::uint8_t> bytes = writer.Build();
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("\x82\xA0"), std::string::npos) << "stored as code page 932";
    const CompressionList list = ParseCompressionList(bytes.data(), bytes.size());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at("img/a.png").value1, 3);
    EXPECT_EQ(list.at("img/a.png").value2, -4);
    EXPECT_EQ(list.count("talk/あ.txt"), 1u);
    EXPECT_EQ(list.count("img\\b.png"), 1u);
}

TEST(CompressionListTest, MalformedShapes)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    // Built by hand with the packer, so the array can mix string-named records, a bin-named
    // record, an empty record and a non-record.
    msgpack::sbuffer mixed;
    {
        msgpack::packer<msgpack::sbuffer> p(mixed);
        p.pack_array(5);
        p.pack_array(3).pack(std::string("a")).pack(1).pack(2);
        p.pack_array(1).pack_bin(1).pack_bin_body("b", 1); // bin name, integers missing
        p.pack_array(0);                                   // no elements: an empty name
        p.pack(7);                                         // not a record: it and every later
        p.pack_array(1).pack(std::string("never"));        // record lose their names
    }
    msgpack::sbuffer badInt;
    {
        msgpack::packer<msgpack::sbuffer> p(badInt);
        p.pack_array(2);
        p.pack_array(2).pack(std::string("x")).pack(std::string("not an int"));
        p.pack_array(1).pack(std::string("y"));
    }
    // Each case lists the names the parser must keep. A bad input gives an empty or partial list
    // rather than an exception.
    const Case cases[] = {
        {"empty", "", {}},
        {"not an array", Pack(std::string("text")), {}},
        {"truncated", std::string("\x91\x93\xA1", 3), {}},
        {"forged huge array count", std::string("\xDD\xFF\xFF\xFF\xF0\x90", 6), {}},
        {"forged huge string", std::string("\x91\x93\xDB\xFF\xFF\xFF\xF0", 7), {}},
        {"mixed", std::string(mixed.data(), mixed.size()), {"a", "b", ""}},
        {"integer of wrong type", std::string(badInt.data(), badInt.size()), {""}},
    };
    for (const Case& c : cases) {
        const CompressionList list = Parse(c.bytes);
        std::vector<std::string> names;
        for (const auto& [name, record] : list)
            names.push_back(name);
        // Both sides are sorted before comparing, so the test does not depend on the list's
        // iteration order.
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.what;
    }
    // The reason reaches the caller, who logs it with the file's name.
    std::string error;
    // With an error string passed, a truncated document must leave a nonempty reason in it.
    ParseCompressionList(reinterpret_cast<const std::uint8_t*>("\x91\x93\xA1"), 3, &error);
    EXPECT_FALSE(error.empty());
    error.clear();
    // An empty array is well formed: the parse gives an empty list and must leave the error
    // untouched.
    const std::string good = Pack(std::vector<std::string> {});
    ParseCompressionList(reinterpret_cast<const std::uint8_t*>(good.data()), good.size(), &error);
    EXPECT_TRUE(error.empty()) << error;
}

} // namespace
