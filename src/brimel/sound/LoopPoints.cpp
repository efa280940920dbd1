/*
 * Finds a sound's loop side file, decodes its first kilobyte by byte-order mark and parses the
 * loop area from it. ReadLoopSideFile chains the steps: LoopSideFilePath names the file,
 * DecodeLoopText turns at most 1024 bytes into at most 240 UTF-16 units, and ParseLoopText reads
 * the two values with StartsWith and ReadValue. Nothing is cached, so each call reopens the file.
 */
#include "brimel/sound/LoopPoints.hpp"

#include "brimel/file/OpenEngineFile.hpp"
#include "brimel/text/CodePage.hpp"
#include "brimel/text/Utf.hpp"

#include <algorithm>

namespace SoundPlayer {
namespace {

// DecodeLoopText cuts longer text to this many units, so keys placed later in a file are never
// seen.
constexpr std::size_t kMaxLoopTextUnits = 240;
// Enough bytes for 240 units in any of the encodings (at most 3 bytes a unit, plus the mark).
constexpr std::int64_t kLoopFileReadBytes = 1024;

// A key running past the text's end compares shorter than itself and so fails.
bool StartsWith(std::u16string_view text, std::size_t at, std::u16string_view key)
{
    return text.size() >= at && text.substr(at).substr(0, key.size()) == key;
}

// From `at`: skip to the first '=', then to the first digit, and read the run of digits as a
// 32-bit value. `at` ends after the digits.
bool ReadValue(std::u16string_view text, std::size_t& at, std::int64_t& value)
{
    const std::size_t eq = text.find(u'=', at);
    if (eq == std::u16string_view::npos)
        return false;
    std::size_t i = eq + 1;
    // Spaces and any other non-digit characters between '=' and the number are passed over.
    while (i < text.size() && (text[i] < u'0' || text[i] > u'9'))
        ++i;
    if (i >= text.size())
        return false;
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i] - u'0');
        if (v > 0x7FFFFFFF)
            return false; // does not fit the 32-bit value the format allows
    }
    value = v;
    at = i;
    return true;
}

} // namespace

std::string LoopSideFilePath(const std::string& soundPath)
{
    // Only the last '.' counts: "se.v2.ogg" gives "se.v2_loop.txt".
    const std::size_t dot = soundPath.rfind('.');
    return (dot == std::string::npos ? soundPath : soundPath.substr(0, dot)) + "_loop.txt";
}

std::u16string DecodeLoopText(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() <= 2)
        return {};
    std::u16string text;
    // Each branch drops the mark bytes; an odd trailing byte of UTF-16 text is ignored.
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
    } else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text = Brimel::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3));
    } else {
        text = Brimel::Cp932ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    if (text.size() > kMaxLoopTextUnits)
        text.resize(kMaxLoopTextUnits);
    return text;
}

bool ParseLoopText(std::u16string_view text, std::int64_t& start, std::int64_t& end)
{
    // Only the first 'L' of the text is tried, so that 'L' must begin LOOPSTART; for example
    // "LOOPSTART=1000 LOOPLENGTH=500" yields start 1000 and end 1500.
    std::size_t at = text.find(u'L');
    if (at == std::u16string_view::npos || !StartsWith(text, at, u"LOOPSTART"))
        return false;
    at += 9;
    std::int64_t first = 0;
    // Text must continue after the first value, else there is no room for the second key.
    if (!ReadValue(text, at, first) || at >= text.size())
        return false;
    // The second key is the next 'L' after the first value and must begin LOOPEND or LOOPLENGTH.
    at = text.find(u'L', at);
    if (at == std::u16string_view::npos)
        return false;
    bool isLength = false;
    if (StartsWith(text, at, u"LOOPEND")) {
        at += 7;
    } else if (StartsWith(text, at, u"LOOPLENGTH")) {
        at += 10;
        isLength = true;
    } else {
        return false;
    }
    std::int64_t second = 0;
    if (!ReadValue(text, at, second))
        return false;
    // 64-bit sum: a start and length near the 32-bit limit must not wrap below the start.
    const std::int64_t last = isLength ? first + second : second;
    // Equal ends, such as LOOPEND equal to LOOPSTART or LOOPLENGTH=0, are refused too.
    if (first >= last)
        return false;
    start = first;
    end = last;
    return true;
}

bool ReadLoopSideFile(const std::string& soundPath, std::int64_t& start, std::int64_t& end)
{
    std::unique_ptr<Brimel::File::IReadFile> file = Brimel::File::OpenEngineFile(LoopSideFilePath(soundPath));
    if (!file || !file->IsOpen())
        return false;
    const std::int64_t size = file->GetSize();
    if (size <= 2)
        return false;
    // Reads the whole file when it is under 1024 bytes, otherwise only its first 1024.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(size, kLoopFileReadBytes)));
    if (file->Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    return ParseLoopText(DecodeLoopText(bytes), start, end);
}

} // namespace SoundPlayer
