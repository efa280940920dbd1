#include "talk/CharaGraphicXml.hpp"

#include "talk/ADV_allocator.hpp"
#include "talk/stNewFormatCharaGraphicData.hpp"
#include "talk/stOldFormatCharaGraphicData.hpp"

#include <rapidxml.hpp>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using Node = rapidxml::xml_node<char>;

// The text of a child element, or nothing when it is missing.
std::optional<std::string> ChildText(const Node& image, const char* name)
{
    const Node* child = image.first_node(name);
    if (!child)
        return std::nullopt;
    return std::string(child->value(), child->value_size());
}

std::optional<int> ChildInt(const Node& image, const char* name)
{
    const Node* child = image.first_node(name);
    if (!child)
        return std::nullopt;
    return ReadTableInt(std::string(child->value(), child->value_size()).c_str());
}

// The running counter moves past the picture; sums are kept inside the int range.
int NextFaceCounter(int first, int count)
{
    const std::int64_t next = static_cast<std::int64_t>(first) + count;
    if (next > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (next < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(next);
}

// Whether the text starts with the prefix: compared a character at a time, so that a shorter
// text stops the test at its terminating NUL without reading past it.
bool StartsWith(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (*text != *prefix)
            return false;
    return true;
}

// Past the first occurrence of the end mark, or at the terminating NUL when there is none. The
// candidates are found with strchr: strstr through the address sanitizer measured the whole rest
// of the text at every call, and a table has a closing tag on every line.
const char* SkipPast(const char* p, const char* end)
{
    for (const char* candidate = p; (candidate = std::strchr(candidate, *end)); ++candidate)
        if (StartsWith(candidate, end))
            return candidate + std::strlen(end);
    return p + std::strlen(p);
}

} // namespace

int ReadTableInt(const char* text)
{
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    std::int64_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + (*text++ - '0');
        if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1)
            value = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

int XmlNestingDepth(const char* p)
{
    int depth = 0;
    int deepest = 0;
    // From mark to mark with the C library's searches, not a character at a time.
    while ((p = std::strchr(p, '<'))) {
        if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '?') {
            p = SkipPast(p + 2, "?>");
        } else if (p[1] == '!') {
            p = SkipPast(p + 2, ">");
        } else if (p[1] == '/') {
            --depth;
            p = SkipPast(p + 2, ">");
        } else {
            // An element: skip to its '>' outside quoted values; "/>" closes it again.
            const char* const start = ++p;
            const char* end = nullptr;
            for (const char* q = start; (q = std::strpbrk(q, "\"'>"));) {
                if (*q == '>') {
                    end = q;
                    break;
                }
                q = std::strchr(q + 1, *q); // the closing quote
                if (!q)
                    break;
                ++q;
            }
            p = end ? end : start + std::strlen(start);
            const char last = p > start ? p[-1] : 0;
            if (last != '/')
                deepest = std::max(deepest, ++depth);
            if (*p)
                ++p;
        }
    }
    return deepest;
}

void ReadCharaGraphicXml(const rapidxml::xml_document<char>& document, stCharaData& record,
                         eCharaGraphicFormat format, const std::string& folder, CharaTableReading& reading,
                         const CharaImageLoader& loadImage)
{
    const Node* talk = document.first_node("talk");
    if (!talk)
        return;
    for (const Node* image = talk->first_node("image"); image; image = image->next_sibling()) {
        const auto name = ChildText(*image, "name");
        if (!name)
            return;
        if (reading.names.count(*name))
            continue;
        const auto ext = ChildText(*image, "ext");
        const auto width = ChildInt(*image, "width");
        const auto height = ChildInt(*image, "height");
        const auto centerX = ChildInt(*image, "center_x");
        const auto sideFaceNum = ChildInt(*image, "side_face_num");
        const auto faceNum = ChildInt(*image, "face_num");
        // A row of no faces would divide by zero when a face is cut: it counts as missing.
        if (!ext || !width || !height || !centerX || !sideFaceNum || *sideFaceNum <= 0 || !faceNum)
            return;
        const int first = ChildInt(*image, "face_start_num").value_or(reading.faceCounter);

        if (format == eCharaGraphicFormat::New) {
            const auto faceX = ChildInt(*image, "face_x");
            const auto faceY = ChildInt(*image, "face_y");
            const auto faceWidth = ChildInt(*image, "face_width");
            const auto faceHeight = ChildInt(*image, "face_height");
            if (!faceX || !faceY || !faceWidth || !faceHeight)
                return;
            auto picture = MakeADVShared<stNewFormatCharaGraphicData>();
            picture->width = *width;
            picture->height = *height;
            picture->heightSpace = ChildInt(*image, "height_space").value_or(0);
            picture->sideFaceNum = *sideFaceNum;
            picture->centerX = *centerX;
            picture->faceNum = *faceNum;
            picture->faceStartNum = first;
            picture->faceX = *faceX;
            picture->faceY = *faceY;
            picture->faceWidth = *faceWidth;
            picture->faceHeight = *faceHeight;
            reading.faceCounter = NextFaceCounter(first, *faceNum);
            picture->templateImage = loadImage(folder + *name + "_template." + *ext);
            picture->faceImage = loadImage(folder + *name + "_face." + *ext);
            record.pictures.emplace_back(std::move(picture), format);
        } else {
            auto picture = MakeADVShared<stOldFormatCharaGraphicData>();
            picture->width = *width;
            picture->height = *height;
            picture->sideFaceNum = *sideFaceNum;
            picture->centerX = *centerX;
            picture->faceNum = *faceNum;
            picture->faceStartNum = first;
            reading.faceCounter = NextFaceCounter(first, *faceNum);
            picture->image = loadImage(folder + *name + "." + *ext);
            record.pictures.emplace_back(std::move(picture), format);
        }
        reading.names.insert(*name);
    }
}

bool ReadCharaGraphicTable(std::vector<char>& text, stCharaData& record, eCharaGraphicFormat format,
                           const std::string& folder, CharaTableReading& reading, const CharaImageLoader& loadImage)
{
    if (text.empty() || text.back() != '\0')
        text.push_back('\0');
    if (XmlNestingDepth(text.data()) > kMaxCharaTableNesting)
        return false;
    // The document keeps a 64 KiB pool inside itself: never on the stack, and not made afresh
    // for every table (a chara has two), which cost more than the parsing. A spare is kept per
    // thread and given back cleared (its extra pools freed); a table read while another is lent
    // out gets a document of its own.
    static thread_local std::unique_ptr<rapidxml::xml_document<char>> spare;
    std::unique_ptr<rapidxml::xml_document<char>> document = std::move(spare);
    if (!document)
        document = std::make_unique<rapidxml::xml_document<char>>();
    const struct GiveBack
    {
        std::unique_ptr<rapidxml::xml_document<char>>& document;
        ~GiveBack()
        {
            document->clear();
            if (!spare)
                spare = std::move(document);
        }
    } giveBack {document};
    try {
        document->parse<rapidxml::parse_default>(text.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    ReadCharaGraphicXml(*document, record, format, folder, reading, loadImage);
    return true;
}
