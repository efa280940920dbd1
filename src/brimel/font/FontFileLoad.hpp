// Reading a font file on the platform's loading thread: the file's bytes arrive behind a loading
// handle, which a font sheet's asynchronous loader waits for before it parses them. Knows
// nothing of the font format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brimel {

class FontFileLoad
{
public:
    // Starts reading the whole file in the background (at once when the platform's
    // asynchronous-load switch is off). Null when no handle could be made.
    static std::shared_ptr<FontFileLoad> Start(const std::string& path);
    ~FontFileLoad();
    FontFileLoad(const FontFileLoad&) = delete;
    FontFileLoad& operator=(const FontFileLoad&) = delete;

    // The loading handle: 1 while reading, 0 read, -1 failed (platform::CheckHandleASyncLoad).
    int Handle() const { return m_Handle; }
    // The bytes once the handle reports 0 (moved out; empty afterwards).
    std::vector<std::uint8_t> TakeBytes();

    struct State;

private:
    FontFileLoad() = default;
    std::shared_ptr<State> m_State;
    int m_Handle = -1;
};

} // namespace Brimel
