// The picture tables of a talk chara folder (setting.xml and old_setting.xml): parsed with
// RapidXml and read into picture records, faces numbered on across both files. Reads text and
// asks for images through the given function; it never draws and never throws.
#pragma once

#include "talk/stCharaData.hpp"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CSpriteSheet;

namespace rapidxml {
template <class Ch>
class xml_document;
}

// What one registration carries from its first table to its second.
struct CharaTableReading
{
    std::unordered_set<std::string> names; // pictures read so far (a name is read once)
    int faceCounter = 0;                   // the next free face number
};

using CharaImageLoader = std::function<CSpriteSheet*(const std::string& path)>;

// Elements may nest at most this deep; RapidXml parses by recursion.
inline constexpr int kMaxCharaTableNesting = 32;

// How deep the text's elements nest (comments, declarations and quoted values skipped).
int XmlNestingDepth(const char* text);

// Parses a zero-terminated table and reads its pictures into record. False when the text is
// not XML (or nests too deep): the table then adds nothing.
bool ReadCharaGraphicTable(std::vector<char>& text, stCharaData& record, eCharaGraphicFormat format,
                           const std::string& folder, CharaTableReading& reading, const CharaImageLoader& loadImage);

// Reads the pictures of a parsed table: talk, its first image element and every element after
// it. A picture whose name was read before is skipped; a missing required element (or a
// non-positive side_face_num) stops the file, keeping the pictures before it.
void ReadCharaGraphicXml(const rapidxml::xml_document<char>& document, stCharaData& record,
                         eCharaGraphicFormat format, const std::string& folder, CharaTableReading& reading,
                         const CharaImageLoader& loadImage);

// C's atoi without its undefined overflow: leading blanks, a sign, decimal digits; values past
// the int range saturate; anything else gives 0.
int ReadTableInt(const char* text);
