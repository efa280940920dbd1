/*
 * Turns stage source text into a StageDocument. Compiler::Run hands each line to Line, which
 * passes it on to the map, chip, mark, object or grid-row handler. The chip and mark legends live
 * on the Compiler and hold across maps. Grid rows and objects gather in one pending map, which
 * FinishMap sizes, bounds-checks and appends when the next map line or the end of the text
 * arrives. The first error stores "file:line: message" and stops the run. CompileStageSource fills
 * its output only on success, and CompileStageFile adds reading the source and writing the stage
 * file.
 */
#include "common/StageCompiler.hpp"

#include "world/ObjectKindTable.hpp"

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace toolkit {
namespace {

constexpr int kMaxColumns = 400;
constexpr int kMaxRows = 300;
// Object kinds accepted by Kind run from 1 up to the highest kind the kind table allows to be
// placed.
constexpr int kMinKind = 1;
constexpr int kMaxKind = kHighestPlacedKind;

// Legend entry for a mark character: a template object that GridRow copies into every cell showing
// that character, filling in column and row from the cell.
struct Mark
{
    StageObjectSource object; // kind and parameters; the cell comes from the grid
    int line = 0;
};

// The map currently being read. objectLines is kept index for index with map.objects, so FinishMap
// can name the source line of an object that lies outside the map.
struct PendingMap
{
    StageMapSource map;
    int line = 0; // of its "map" line
    std::vector<std::string> rows;
    std::vector<int> objectLines; // source line of each object, for errors
};

class Compiler
{
public:
    Compiler(const std::string& fileName, StageDocument& out)
        : m_File(fileName)
        , m_Out(out)
    {
        // '.' and ' ' start as chip 0 but are not in m_Defined. A chip line may still give them a
        // chip once, while MarkLine refuses them because they are already in m_Chips.
        m_Chips['.'] = 0;
        m_Chips[' '] = 0;
    }

    bool Run(const std::string& text)
    {
        std::istringstream in(text);
        std::string raw;
        // m_Line counts from 1 and is read by Fail. The trailing '\r' is dropped so that CRLF
        // sources parse like LF ones.
        while (std::getline(in, raw)) {
            ++m_Line;
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            if (!Line(raw))
                return false;
        }
        // The end of the text closes the last map. The map 0 check runs only after every map is
        // in, so map 0 may appear anywhere in the file; a source with no map lines fails here.
        if (!FinishMap())
            return false;
        for (const StageMapSource& m : m_Out.maps)
            if (m.mapId == 0)
                return true;
        return FailAt(m_Line, "the stage has no map 0 (the game plays map 0)");
    }

    const std::string& Error() const { return m_Error; }

private:
    bool Line(const std::string& raw)
    {
        // Surrounding spaces and tabs are trimmed first, so an indented '#' still starts a comment
        // and a grid row may be indented.
        const std::size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#')
            return true;
        const std::size_t end = raw.find_last_not_of(" \t");
        const std::string line = raw.substr(start, end - start + 1);
        // This check runs before grid rows are recognised, so grid cells and legend characters are
        // always printable ASCII. Tabs pass the check but later split words.
        for (const unsigned char c : line)
            if (c >= 0x80 || (c < 0x20 && c != '\t'))
                return Fail("only printable ASCII characters are allowed");
        if (line.front() == '|')
            return GridRow(line);

        // words is never empty here, because the trimmed line has at least one character that is
        // not a space or tab.
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string w; split >> w;)
            words.push_back(w);
        const std::string& keyword = words[0];
        if (keyword == "map")
            return MapLine(words);
        if (keyword == "chip")
            return ChipLine(words);
        if (keyword == "mark")
            return MarkLine(words);
        if (keyword == "object")
            return ObjectLine(words);
        return Fail("unknown line '" + keyword + "' (expected map, chip, mark, object, a |grid row| or a # comment)");
    }

    bool MapLine(const std::vector<std::string>& words)
    {
        if (words.size() != 2)
            return Fail("write 'map <id>'");
        std::int32_t id = 0;
        if (!Integer(words[1], id))
            return Fail("map id '" + words[1] + "' is not an integer");
        // The previous map is closed before the duplicate check. Its own errors are reported
        // first, and its id is then found in m_Out.maps.
        if (!FinishMap())
            return false;
        for (const StageMapSource& m : m_Out.maps)
            if (m.mapId == id)
                return Fail("map " + std::to_string(id) + " is defined twice");
        if (m_Pending && m_Pending->map.mapId == id)
            return Fail("map " + std::to_string(id) + " is defined twice");
        m_Pending.emplace();
        m_Pending->map.mapId = id;
        m_Pending->line = m_Line;
        return true;
    }

    bool ChipLine(const std::vector<std::string>& words)
    {
        if (words.size() != 3 || words[1].size() != 1)
            return Fail("write 'chip <character> <chip id>'");
        const char c = words[1][0];
        // A bar cannot be a legend character because GridRow treats '|' as the row delimiter.
        if (c == '|')
            return Fail("'|' closes grid rows and cannot stand for a chip");
        // A character can be given a chip only once. Example: a second "chip # 40" after "chip #
        // 37" fails and names chip 37.
        if (m_Defined.count(c))
            return Fail(std::string("'") + c + "' already stands for chip " + std::to_string(m_Chips[c]));
        if (m_Marks.count(c))
            return Fail(std::string("'") + c + "' already marks objects of kind "
                        + std::to_string(m_Marks[c].object.kind));
        std::int32_t id = 0;
        if (!Integer(words[2], id))
            return Fail("chip id '" + words[2] + "' is not an integer");
        // Only 0 to 991 and 2816 to 2818 pass, so 992 or -1 is refused.
        if (!((id >= 0 && id <= 991) || (id >= 2816 && id <= 2818)))
            return Fail("chip " + std::to_string(id) + " does not exist (chips run from 0 to 991, and 2816 to 2818)");
        m_Chips[c] = id;
        m_Defined.insert(c);
        return true;
    }

    bool MarkLine(const std::vector<std::string>& words)
    {
        if (words.size() < 3 || words[1].size() != 1)
            return Fail("write 'mark <character> <object kind> [name=value ...]'");
        const char c = words[1][0];
        if (c == '|')
            return Fail("'|' closes grid rows and cannot mark objects");
        // Checking m_Chips rather than m_Defined also refuses '.' and ' ', which start as empty
        // chips.
        if (m_Chips.count(c))
            return Fail(std::string("'") + c + "' already stands for chip " + std::to_string(m_Chips[c]));
        if (m_Marks.count(c))
            return Fail(std::string("'") + c + "' already marks objects of kind "
                        + std::to_string(m_Marks[c].object.kind));
        Mark mark;
        mark.line = m_Line;
        // Kind and Parameters set the error message themselves, so this line only passes their
        // failure on.
        if (!Kind(words[2], mark.object.kind) || !Parameters(words, 3, mark.object))
            return false;
        m_Marks[c] = mark;
        return true;
    }

    bool ObjectLine(const std::vector<std::string>& words)
    {
        // Column and row are not range-checked here. FinishMap checks them once the rows fix the
        // map size, so an object line may come before the grid rows.
        if (!m_Pending)
            return Fail("an object line needs a 'map' line before it");
        if (words.size() < 4)
            return Fail("write 'object <kind> <column> <row> [name=value ...]'");
        StageObjectSource o;
        if (!Kind(words[1], o.kind))
            return false;
        if (!Integer(words[2], o.column) || !Integer(words[3], o.row))
            return Fail("the column and row must be integers");
        if (!Parameters(words, 4, o))
            return false;
        m_Pending->map.objects.push_back(o);
        m_Pending->objectLines.push_back(m_Line);
        return true;
    }

    bool GridRow(const std::string& line)
    {
        if (!m_Pending)
            return Fail("a grid row needs a 'map' line before it");
        // At least three characters means at least one cell, so "||" is refused.
        if (line.size() < 3 || line.back() != '|')
            return Fail("a grid row is written between bars: |...|");
        const std::string cells = line.substr(1, line.size() - 2);
        if (cells.find('|') != std::string::npos)
            return Fail("a grid row holds one '|' at each end and none inside");
        PendingMap& p = *m_Pending;
        // The first row fixes the width. Example: after "|####|" a row "|###|" fails as 3 cells
        // wide against 4.
        if (!p.rows.empty() && cells.size() != p.rows.front().size())
            return Fail("this row is " + std::to_string(cells.size()) + " cells wide, the map's first row "
                        + std::to_string(p.rows.front().size()));
        if (static_cast<int>(cells.size()) > kMaxColumns)
            return Fail("a map is at most " + std::to_string(kMaxColumns) + " cells wide");
        // This is checked before the row is added, so rows 0 to 299 are accepted and the 301st row
        // fails.
        if (static_cast<int>(p.rows.size()) >= kMaxRows)
            return Fail("a map is at most " + std::to_string(kMaxRows) + " rows high");
        const int row = static_cast<int>(p.rows.size());
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const char c = cells[column];
            // A character is looked up as a chip first, then as a mark. ChipLine and MarkLine keep
            // the two legends apart, so the order decides nothing.
            if (const auto chip = m_Chips.find(c); chip != m_Chips.end()) {
                p.map.chips.push_back(chip->second);
            } else if (const auto mark = m_Marks.find(c); mark != m_Marks.end()) {
                // A marked cell gets chip 0 so that chips stays row-major with one entry per cell,
                // and the copied object takes the cell's column and row.
                p.map.chips.push_back(0);
                StageObjectSource o = mark->second.object;
                o.column = static_cast<std::int32_t>(column);
                o.row = row;
                p.map.objects.push_back(o);
                p.objectLines.push_back(m_Line);
            } else {
                return Fail(std::string("'") + c + "' in column " + std::to_string(column)
                            + " is not in the legend (add a 'chip' or 'mark' line for it)");
            }
        }
        p.rows.push_back(cells);
        return true;
    }

    // Closes the map being read: its size from its rows, and every object inside it.
    bool FinishMap()
    {
        // With no open map there is nothing to close, as on the first map line or at the end of a
        // source that has no maps.
        if (!m_Pending)
            return true;
        PendingMap& p = *m_Pending;
        if (p.rows.empty())
            return FailAt(p.line, "map " + std::to_string(p.map.mapId) + " has no grid rows");
        // chips was filled row by row, so it already holds columns × rows entries in row-major
        // order.
        p.map.columns = static_cast<std::int32_t>(p.rows.front().size());
        p.map.rows = static_cast<std::int32_t>(p.rows.size());
        // Objects from marks always lie inside their map, so in practice this catches object
        // lines. The error names the object's own line through objectLines.
        for (std::size_t i = 0; i < p.map.objects.size(); ++i) {
            const StageObjectSource& o = p.map.objects[i];
            if (o.column < 0 || o.column >= p.map.columns || o.row < 0 || o.row >= p.map.rows)
                return FailAt(p.objectLines[i], "object at column " + std::to_string(o.column) + ", row "
                                                     + std::to_string(o.row) + " lies outside map "
                                                     + std::to_string(p.map.mapId) + " ("
                                                     + std::to_string(p.map.columns) + " x "
                                                     + std::to_string(p.map.rows) + " cells)");
        }
        // The map is moved out only after every check has passed, and clearing m_Pending lets the
        // next map line start a fresh one.
        m_Out.maps.push_back(std::move(p.map));
        m_Pending.reset();
        return true;
    }

    bool Kind(const std::string& word, std::int32_t& kind)
    {
        if (!Integer(word, kind))
            return Fail("object kind '" + word + "' is not an integer");
        if (kind < kMinKind || kind > kMaxKind)
            return Fail("object kind " + std::to_string(kind) + " is outside " + std::to_string(kMinKind) + " to "
                        + std::to_string(kMaxKind));
        return true;
    }

    // Reads name=value words from index first onward and stores each value through a pointer to
    // member found by name in one of the two tables. Each name may appear once. Example:
    // "speed=2.5 p0=0x10" sets speed to 2.5f and p0 to 16.
    bool Parameters(const std::vector<std::string>& words, std::size_t first, StageObjectSource& o)
    {
        struct IntParam
        {
            const char* name;
            std::int32_t StageObjectSource::*member;
        };
        struct FloatParam
        {
            const char* name;
            float StageObjectSource::*member;
        };
        static constexpr std::array<IntParam, 11> kInts {{
            {"p0", &StageObjectSource::p0},
            {"p1", &StageObjectSource::p1},
            {"p2", &StageObjectSource::p2},
            {"p4", &StageObjectSource::p4},
            {"p5", &StageObjectSource::p5},
            {"p6", &StageObjectSource::p6},
            {"p7", &StageObjectSource::p7},
            {"p8", &StageObjectSource::p8},
            {"direction", &StageObjectSource::direction},
            {"option", &StageObjectSource::option},
            {"i15", &StageObjectSource::i15},
        }};
        static constexpr std::array<FloatParam, 4> kFloats {{
            {"speed", &StageObjectSource::speed},
            {"param", &StageObjectSource::param},
            {"angle", &StageObjectSource::angle},
            {"f12", &StageObjectSource::f12},
        }};
        std::vector<std::string> seen;
        for (std::size_t i = first; i < words.size(); ++i) {
            const std::string& w = words[i];
            const std::size_t eq = w.find('=');
            // Both sides of the first '=' must be non-empty, so "=3" and "p0=" fail. In "p0=1=2"
            // the value is "1=2", which then fails as an integer.
            if (eq == std::string::npos || eq == 0 || eq + 1 == w.size())
                return Fail("parameter '" + w + "' is not written as name=value");
            const std::string name = w.substr(0, eq);
            const std::string value = w.substr(eq + 1);
            // A name is checked against seen before its table lookup, so repeating even an unknown
            // name reports it as given twice.
            for (const std::string& s : seen)
                if (s == name)
                    return Fail("parameter " + name + " is given twice");
            seen.push_back(name);
            bool known = false;
            for (const IntParam& p : kInts)
                if (name == p.name) {
                    known = true;
                    if (!Integer(value, o.*(p.member)))
                        return Fail("parameter " + name + " takes an integer, not '" + value + "'");
                }
            for (const FloatParam& p : kFloats)
                if (name == p.name) {
                    known = true;
                    if (!Number(value, o.*(p.member)))
                        return Fail("parameter " + name + " takes a number, not '" + value + "'");
                }
            if (!known)
                return Fail("unknown parameter '" + name
                            + "' (known: p0 p1 p2 p4 p5 p6 p7 p8 speed param angle f12 direction option i15)");
        }
        return true;
    }

    // Decimal or 0x-hexadecimal, optionally signed, within the 32-bit range.
    static bool Integer(const std::string& word, std::int32_t& out)
    {
        // The sign is taken off first and the 0x prefix after it. Example: "-0x10" leaves digits
        // "10" in base 16, which gives -16. A bare "0x" keeps its 'x', fails the digit check and
        // is refused.
        std::string digits = word;
        bool negative = false;
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
            negative = digits[0] == '-';
            digits.erase(0, 1);
        }
        int base = 10;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.erase(0, 2);
        }
        if (digits.empty())
            return false;
        // Every character is checked as a digit before strtoull runs, so leading spaces and
        // trailing junk that strtoull would otherwise skip or stop at are refused.
        for (const char c : digits)
            if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
                return false;
        errno = 0;
        const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, base);
        if (errno == ERANGE)
            return false;
        const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        // A magnitude of 0x80000000 is let through so that "-2147483648" reaches INT32_MIN;
        // "2147483648" without a minus sign still fails the upper bound.
        if (magnitude > 0x80000000ull || value < std::numeric_limits<std::int32_t>::min()
            || value > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(value);
        return true;
    }

    // A finite decimal number, or an integer as above.
    static bool Number(const std::string& word, float& out)
    {
        std::int32_t asInteger = 0;
        // Integer is tried first, so hexadecimal integers work here too. Example: angle=0x4000
        // stores 16384.0f.
        if (Integer(word, asInteger)) {
            out = static_cast<float>(asInteger);
            return true;
        }
        const char* begin = word.c_str();
        char* end = nullptr;
        errno = 0;
        const float value = std::strtof(begin, &end);
        // The whole word must be consumed and the result must be finite. Example: "2.5" is
        // accepted, while "2.5x" and a value that overflows a float are refused.
        if (end != begin + word.size() || errno == ERANGE || !std::isfinite(value))
            return false;
        // strtof also accepts hexadecimal floats and the spellings of nan and infinity. A word
        // containing x, n or i in either case is therefore refused after parsing, while exponents
        // like "1e3" remain valid.
        if (word.find_first_of("xXnNiI") != std::string::npos) // no hex floats, nan or inf
            return false;
        out = value;
        return true;
    }

    bool Fail(const std::string& message) { return FailAt(m_Line, message); }

    // The caller picks the line: the current line through Fail, or the map line or object line
    // that FinishMap reports.
    bool FailAt(int line, const std::string& message)
    {
        m_Error = m_File + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    std::string m_File;
    StageDocument& m_Out;
    int m_Line = 0;
    std::map<char, std::int32_t> m_Chips;
    // Only characters set by chip lines are in this set; m_Chips also holds the two default empty
    // characters.
    std::set<char> m_Defined; // characters the source gave a chip ('.' and ' ' start as empty)
    std::map<char, Mark> m_Marks;
    // Holds a value only between a map line and the next map line or the end of the text.
    std::optional<PendingMap> m_Pending;
    std::string m_Error;
};

} // namespace

bool CompileStageSource(const std::string& text, const std::string& fileName, StageDocument& out, std::string& error)
{
    // The compile goes into a local document, so out is untouched when the source has an error.
    StageDocument compiled;
    Compiler compiler(fileName, compiled);
    if (!compiler.Run(text)) {
        error = compiler.Error();
        return false;
    }
    out = std::move(compiled);
    error.clear();
    return true;
}

bool CompileStageFile(const std::string& sourcePath, const std::string& outPath, std::string& error)
{
    // The file is read in binary so its bytes reach Run unchanged; Run strips the carriage returns
    // itself.
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        error = sourcePath + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    StageDocument stage;
    if (!CompileStageSource(text.str(), sourcePath, stage, error))
        return false;
    if (!WriteStageFile(outPath, stage)) {
        error = outPath + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace toolkit
