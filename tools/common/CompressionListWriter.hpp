// Writes a mount's compression.dat (msgpack array of [name, int, int]) for the generator and
// the tests. Names are given in UTF-8 and stored in code page 932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

class CompressionListWriter
{
public:
    // name with '/' separators as the game asks for it; false when it has no code page 932 form.
    bool Add(const std::string& name, std::int64_t value1 = 0, std::int64_t value2 = 0);

    std::vector<std::uint8_t> Build() const;
    bool Write(const std::string& path) const;

private:
    struct Record
    {
        std::string cp932Name;
        std::int64_t value1;
        std::int64_t value2;
    };
    std::vector<Record> m_Records;
};

} // namespace toolkit
