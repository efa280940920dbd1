/*
 * Turns talk mark-up into a list of IMessageStructure nodes by recursive descent. ParseAll repeats
 * ParseMarkupNode, which makes a text node from a run up to '<' or recurses into
 * ParseMarkupElement. There, the element comes from MakeMarkupElement and is given its attribute
 * and child nodes. A single cursor moves over a private copy from which escape backslashes are
 * erased, so error positions refer to that copy. The nesting depth is tracked with a scope guard.
 */
#include "talk/MarkupParser.hpp"

#include "talk/ADV_allocator.hpp"
#include "talk/IconMessageStructure.hpp"
#include "talk/RubiMessageStructure.hpp"
#include "talk/TextMessageStructure.hpp"
#include "talk/TextOptionMessageStructure.hpp"

MarkupParseError::MarkupParseError(const std::string& what, std::size_t at)
    : std::runtime_error("mark-up error at byte " + std::to_string(at) + ": " + what), position(at)
{
}

MarkupParser::MarkupParser(std::string_view text)
    // The text ends at its first zero byte, as a C string does.
    : m_Text(text.substr(0, text.find('\0')))
{
}

void MarkupParser::Fail(const std::string& what) const { throw MarkupParseError(what, m_Cursor); }

std::string MarkupParser::FindMarkupDelimiter(std::string_view delimiters, bool endAllowed)
{
    const std::size_t from = m_Cursor;
    std::size_t search = from;
    for (;;) {
        const std::size_t found = m_Text.find_first_of(delimiters, search);
        if (found == std::string::npos) {
            if (!endAllowed)
                Fail("'" + std::string(delimiters) + "' expected before the end of the text");
            m_Cursor = m_Text.size();
            return m_Text.substr(from);
        }
        // Only a backslash inside the token escapes; the delimiter then moves one to the left.
        if (found > from && m_Text[found - 1] == '\\') {
            // Example: "a\>b>" with delimiter '>' from 0 finds '>' at 2 after a backslash; erasing
            // gives "a>b>", the search resumes at 2 just past the kept '>', and the token is
            // "a>b", with the cursor on the '>' at 3.
            m_Text.erase(found - 1, 1);
            search = found;
            continue;
        }
        // The delimiter is not consumed; callers inspect it and step over it themselves.
        m_Cursor = found;
        return m_Text.substr(from, found - from);
    }
}

std::shared_ptr<IMessageStructure> MakeMarkupElement(const std::string& name)
{
    if (name == "rubi")
        return MakeADVShared<RubiMessageStructure>();
    if (name == "icon")
        return MakeADVShared<IconMessageStructure>();
    return MakeADVShared<TextOptionMessageStructure>(name);
}

std::shared_ptr<IMessageStructure> MarkupParser::ParseMarkupNode()
{
    if (AtEnd())
        return nullptr;
    // A text node runs up to the next '<' or the end, so a '<' here always starts an element.
    if (m_Text[m_Cursor] == '<') {
        ++m_Cursor;
        return ParseMarkupElement();
    }
    return MakeADVShared<TextMessageStructure>(FindMarkupDelimiter("<", true));
}

std::shared_ptr<IMessageStructure> MarkupParser::ParseMarkupElement()
{
    // Checked before the guard increments, so with 64 allowed the 65th nested element fails; the
    // guard undoes its increment even when Fail throws.
    if (m_Depth >= kMaxNesting)
        Fail("elements nested more than " + std::to_string(kMaxNesting) + " deep");
    struct Level
    {
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
        int& depth;
    } level(m_Depth);

    // The end is not allowed, so the cursor stops on ':', '/' or '>'; that is why the default case
    // can only be '>'.
    const std::string name = FindMarkupDelimiter(":/>", false);
    std::string attribute;
    bool opened = false;
    switch (m_Text[m_Cursor]) {
    case '/':
        if (At(m_Cursor + 1) != '>')
            Fail("'/' not followed by '>' in <" + name + ">");
        m_Cursor += 2;
        break;
    case ':':
        ++m_Cursor;
        // A bare '/' ends the attribute: "<a:x/y>" fails because that '/' is not followed by '>',
        // so such a slash must be escaped.
        attribute = FindMarkupDelimiter("/>", false);
        // Only trailing spaces are trimmed; leading ones stay in the attribute.
        while (!attribute.empty() && attribute.back() == ' ')
            attribute.pop_back();
        if (m_Text[m_Cursor] == '/' && At(m_Cursor + 1) == '>') {
            m_Cursor += 2;
        } else if (m_Text[m_Cursor] == '>') {
            ++m_Cursor;
            opened = true;
        } else {
            Fail("the attribute of <" + name + "> is not closed by '>' or '/>'");
        }
        break;
    default: // '>'
        ++m_Cursor;
        opened = true;
        break;
    }

    std::shared_ptr<IMessageStructure> node = MakeMarkupElement(name);
    // Elements written without an attribute are passed the empty string.
    if (!node->SetAttribute(attribute))
        Fail("<" + name + "> takes no attribute");
    if (!opened)
        return node;

    for (;;) {
        if (AtEnd())
            Fail("<" + name + "> is not closed");
        // Text children stop at any '<', so a "</" is seen here before another child is parsed.
        if (m_Text[m_Cursor] == '<' && At(m_Cursor + 1) == '/')
            break;
        if (!node->AddChild(ParseMarkupNode()))
            Fail("<" + name + "> takes no content");
    }
    m_Cursor += 2;
    // Example: "<b>x</c>" reads "c" here and fails, since the closing name must match exactly.
    const std::string closing = FindMarkupDelimiter(">", false);
    if (closing != name)
        Fail("</" + closing + "> closes <" + name + ">");
    ++m_Cursor;
    return node;
}

MessageNodes MarkupParser::ParseAll()
{
    MessageNodes nodes;
    // ParseMarkupNode does not return null here, because the end has not been reached.
    while (!AtEnd())
        nodes.push_back(ParseMarkupNode());
    return nodes;
}

MessageNodes ParseMessageMarkup(std::string_view text)
{
    MarkupParser parser(text);
    return parser.ParseAll();
}
