// Collects the characters that the game's own texts use, by scanning source and data files for
// UTF-8 text, so the generated fonts cover every text without a hand-kept list. Tool side only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace toolkit {

// Adds every code point of 0x80 or above that the bytes spell in well-formed UTF-8 (shortest
// form, no surrogates, at most U+10FFFF). Ill-formed bytes are skipped one at a time. Format
// characters that never draw (byte-order mark, zero-width marks) are left out.
void AddUtf8Characters(std::string_view bytes, std::set<std::uint32_t>& out);

// Scans a folder tree: files whose name ends in one of the extensions (all files when the list
// is empty) that look like text (no zero byte) add their characters. A missing folder adds nothing.
void AddFolderCharacters(const std::string& folder, std::initializer_list<std::string_view> extensions,
                         std::set<std::uint32_t>& out);

} // namespace toolkit
