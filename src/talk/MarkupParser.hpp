// The parser of talk mark-up: text, <name>...</name>, <name:attribute>...</name>, <name/> and
// <name:attribute/>, nested freely, with a backslash escaping the delimiter it stands before.
// One parser per text; it works on its own copy, from which escapes are removed as found.
#pragma once

#include "talk/IMessageStructure.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that is not well-formed mark-up. position: the byte of the (escape-free) copy where
// parsing stopped.
class MarkupParseError : public std::runtime_error
{
public:
    MarkupParseError(const std::string& what, std::size_t at);
    std::size_t position;
};

class MarkupParser
{
public:
    // Elements nest at most this deep: parsing and layout recurse once per level.
    static constexpr int kMaxNesting = 64;

    explicit MarkupParser(std::string_view text);

    // Every node of the text. Throws MarkupParseError.
    MessageNodes ParseAll();

    // The token from the cursor up to the first unescaped delimiter (or the end, when allowed);
    // a backslash right before a delimiter is removed and the delimiter kept as text. The
    // cursor then stands on the delimiter (or the end).
    std::string FindMarkupDelimiter(std::string_view delimiters, bool endAllowed);

    std::size_t Cursor() const { return m_Cursor; }
    const std::string& Text() const { return m_Text; }

private:
    std::shared_ptr<IMessageStructure> ParseMarkupNode();
    std::shared_ptr<IMessageStructure> ParseMarkupElement();
    bool AtEnd() const { return m_Cursor >= m_Text.size(); }
    char At(std::size_t i) const { return i < m_Text.size() ? m_Text[i] : '\0'; }
    [[noreturn]] void Fail(const std::string& what) const;

    std::string m_Text;
    std::size_t m_Cursor = 0;
    int m_Depth = 0;
};

// Parses a whole message. Throws MarkupParseError.
MessageNodes ParseMessageMarkup(std::string_view text);
// The element factory: rubi, icon, and an option tag for any other name (the empty one too).
std::shared_ptr<IMessageStructure> MakeMarkupElement(const std::string& name);
