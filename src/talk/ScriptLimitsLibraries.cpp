// The library calls of a talk script's state, held within the script's bounds: pcall and xpcall,
// whose message handler would otherwise run inside the count hook with the hooks off, and the
// table functions that loop in C, where the instruction count never looks.
#include "talk/ScriptLimits.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// ---- Protected calls ---------------------------------------------------------------------------

int RaiseAgain(lua_State* L) { return lua_error(L); }

// The error on top, caught by an xpcall whose handler was put off, goes through the handler now,
// as Lua hands an error to it: raised again under the guard at index 2. A handler put off once
// more failed on a stack overflow of its own, which Lua reports as an error in error handling.
void RunPutOffHandler(lua_State* L)
{
    lua_pushcfunction(L, &RaiseAgain);
    lua_insert(L, -2);
    lua_pcall(L, 1, 1, 2);
    if (ScriptLimits::TakePutOffHandler(L)) {
        lua_pop(L, 1);
        lua_pushliteral(L, "error in error handling");
    }
}

// Ends pcall and xpcall as the base library does (false and the error, or true and the results
// above extra values), with a caught error counted.
int FinishProtectedCall(lua_State* L, int status, lua_KContext extra)
{
    if (status != LUA_OK && status != LUA_YIELD) {
        if (ScriptLimits::TakePutOffHandler(L) && extra == 2)
            RunPutOffHandler(L);
        lua_pushboolean(L, 0);
        lua_pushvalue(L, -2);
        ScriptLimits::Charge(L, ScriptLimits::kCaughtErrorInstructions, nullptr);
        return 2;
    }
    return lua_gettop(L) - static_cast<int>(extra);
}

int ProtectedCall(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, &FinishProtectedCall);
    return FinishProtectedCall(L, status, 0);
}

// An xpcall's message handler is the script's own behind a guard written in Lua, so that the guard
// takes no C call level of its own: it tail-calls the handler, and a handler that fails is called
// again as often as the library's xpcall calls it before "error in error handling". Upvalue 1:
// ScriptLimits::MessageHandlerMayRun, by which the count hook knows the guard; upvalue 2: the
// script's handler.
constexpr char kHandlerGuardSource[] = "local mayRun, handler\n"
                                       "return function(message)\n"
                                       "  if not mayRun() then return message end\n"
                                       "  return handler(message)\n"
                                       "end\n";
// Where the registry keeps the guard's function compiled, without debug information: a guard is
// loaded from it for each xpcall, as making one by calling Lua code would take a C call level.
const char kHandlerGuardKey = 0;

int AppendChunk(lua_State*, const void* piece, std::size_t size, void* chunk)
{
    static_cast<std::string*>(chunk)->append(static_cast<const char*>(piece), size);
    return 0;
}

void StoreHandlerGuard(lua_State* L)
{
    if (luaL_loadbufferx(L, kHandlerGuardSource, sizeof kHandlerGuardSource - 1, "=message handler guard", "t")
        != LUA_OK)
        lua_error(L);
    lua_call(L, 0, 1);
    std::string chunk;
    lua_dump(L, &AppendChunk, &chunk, 1);
    lua_pop(L, 1);
    lua_pushlstring(L, chunk.data(), chunk.size());
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kHandlerGuardKey);
}

const char* ReadWholeChunk(lua_State*, void* data, std::size_t* size)
{
    auto& chunk = *static_cast<std::pair<const char*, std::size_t>*>(data);
    *size = std::exchange(chunk.second, 0);
    return *size > 0 ? chunk.first : nullptr;
}

// Pushes a guard around the function at index.
void PushHandlerGuard(lua_State* L, int handler)
{
    handler = lua_absindex(L, handler);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kHandlerGuardKey);
    std::size_t size = 0;
    const char* bytes = lua_tolstring(L, -1, &size);
    std::pair<const char*, std::size_t> chunk {bytes, size};
    if (lua_load(L, &ReadWholeChunk, &chunk, "=message handler guard", "b") != LUA_OK)
        lua_error(L);
    lua_remove(L, -2);
    lua_pushcfunction(L, &ScriptLimits::MessageHandlerMayRun);
    lua_setupvalue(L, -2, 1);
    lua_pushvalue(L, handler);
    lua_setupvalue(L, -2, 2);
}

// xpcall (f, handler, ...).
int ProtectedCallWithHandler(lua_State* L)
{
    const int given = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    PushHandlerGuard(L, 2);
    lua_replace(L, 2);
    // guard, true, f, arguments...
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    lua_rotate(L, 3, 2);
    const int status = lua_pcallk(L, given - 2, LUA_MULTRET, 2, 2, &FinishProtectedCall);
    return FinishProtectedCall(L, status, 2);
}

// ---- Table functions ---------------------------------------------------------------------------
// insert, remove, move, concat, unpack and sort do what the table library's own do: the same
// checks and messages, the same reads, writes and comparisons in the same order. Their work is
// counted as it is done.

// One library call's work in C, handed to the run's count as it is done: a call that fails early
// is charged for what it did, and one that would not end is stopped where script code doing the
// same work would be.
class WorkCount
{
public:
    WorkCount(lua_State* L, const char* call)
        : m_L(L)
        , m_Call(call)
    {
    }

    // Work just done; handed on a block at a time, as the count hook counts script code.
    void Add(long long instructions)
    {
        m_Pending += instructions;
        if (m_Pending >= ScriptLimits::kCountInterval)
            Flush();
    }
    // The rest, before the call returns. Not from a destructor: the count may raise a Lua error,
    // which unwinds as an exception.
    void Flush()
    {
        const long long pending = std::exchange(m_Pending, 0);
        if (pending > 0)
            ScriptLimits::Charge(m_L, static_cast<lua_Unsigned>(pending), m_Call);
    }

private:
    lua_State* m_L;
    const char* m_Call;
    long long m_Pending = 0;
};

// What a table function does with a table argument: reads from it, writes to it, asks its length.
enum TableUse : int
{
    kRead = 1,
    kWrite = 2,
    kLength = 4,
};

bool HasMetaField(lua_State* L, const char* field)
{
    lua_pushstring(L, field);
    const bool present = lua_rawget(L, -2) != LUA_TNIL;
    lua_pop(L, 1);
    return present;
}

// A table, or a value whose metatable gives it what the use needs; else an argument error.
void CheckTable(lua_State* L, int index, int use)
{
    if (lua_type(L, index) == LUA_TTABLE)
        return;
    if (lua_getmetatable(L, index)) {
        const bool fits = (!(use & kRead) || HasMetaField(L, "__index"))
            && (!(use & kWrite) || HasMetaField(L, "__newindex")) && (!(use & kLength) || HasMetaField(L, "__len"));
        lua_pop(L, 1);
        if (fits)
            return;
    }
    luaL_checktype(L, index, LUA_TTABLE);
}

lua_Integer CheckedLength(lua_State* L, int index, int use)
{
    CheckTable(L, index, use | kLength);
    return luaL_len(L, index);
}

// What calling the value at index from C costs, or `otherwise` when it is no function.
long long CallCost(lua_State* L, int index, long long otherwise)
{
    if (lua_iscfunction(L, index))
        return ScriptLimits::kInstructionsPerCCall;
    return lua_isfunction(L, index) ? ScriptLimits::kInstructionsPerCall : otherwise;
}

// What reading (kRead) or writing (kWrite) one value of the argument at index costs: a call when
// it goes through a function of its metatable (on a table, only for a key it lacks; counted for
// every key alike).
long long AccessCost(lua_State* L, int index, TableUse use)
{
    long long cost = ScriptLimits::kInstructionsPerValue;
    if (lua_getmetatable(L, index)) {
        lua_pushstring(L, use == kRead ? "__index" : "__newindex");
        lua_rawget(L, -2);
        cost = CallCost(L, -1, cost);
        lua_pop(L, 2);
    }
    return cost;
}

// Lua's integers wrap, as the library's own arithmetic does.
lua_Integer Add(lua_Integer a, lua_Integer b)
{
    return static_cast<lua_Integer>(static_cast<lua_Unsigned>(a) + static_cast<lua_Unsigned>(b));
}

// table.insert (t, [pos,] value)
int BoundedInsert(lua_State* L)
{
    const lua_Integer end = Add(CheckedLength(L, 1, kRead | kWrite), 1);
    lua_Integer position = end;
    WorkCount work(L, "table.insert");
    const long long write = AccessCost(L, 1, kWrite);
    switch (lua_gettop(L)) {
    case 2:
        break;
    case 3: {
        position = luaL_checkinteger(L, 2);
        // Signed, so that a length of the largest integer, whose end wraps, leaves no room.
        luaL_argcheck(L, 1 <= position && position <= end, 2, "position out of bounds");
        const long long shift = AccessCost(L, 1, kRead) + write;
        for (lua_Integer i = end; i > position; --i) {
            lua_geti(L, 1, i - 1);
            lua_seti(L, 1, i);
            work.Add(shift);
        }
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    lua_seti(L, 1, position);
    work.Add(write);
    work.Flush();
    return 0;
}

// table.remove (t [, pos])
int BoundedRemove(lua_State* L)
{
    const lua_Integer size = CheckedLength(L, 1, kRead | kWrite);
    lua_Integer position = luaL_optinteger(L, 2, size);
    if (position != size)
        luaL_argcheck(L, 1 <= position && position <= Add(size, 1), 1, "position out of bounds");
    WorkCount work(L, "table.remove");
    const long long read = AccessCost(L, 1, kRead);
    const long long write = AccessCost(L, 1, kWrite);
    lua_geti(L, 1, position);
    work.Add(read);
    for (; position < size; ++position) {
        lua_geti(L, 1, position + 1);
        lua_seti(L, 1, position);
        work.Add(read + write);
    }
    lua_pushnil(L);
    lua_seti(L, 1, position);
    work.Add(write);
    work.Flush();
    return 1;
}

// table.move (a1, f, e, t [, a2])
int BoundedMove(lua_State* L)
{
    const lua_Integer first = luaL_checkinteger(L, 2);
    const lua_Integer last = luaL_checkinteger(L, 3);
    const lua_Integer to = luaL_checkinteger(L, 4);
    const int target = !lua_isnoneornil(L, 5) ? 5 : 1;
    CheckTable(L, 1, kRead);
    CheckTable(L, target, kWrite);
    if (last >= first) {
        luaL_argcheck(L, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
        const lua_Integer count = last - first + 1;
        luaL_argcheck(L, to <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");
        WorkCount work(L, "table.move");
        const long long each = AccessCost(L, 1, kRead) + AccessCost(L, target, kWrite);
        if (to > last || to <= first || (target != 1 && !lua_compare(L, 1, target, LUA_OPEQ))) {
            for (lua_Integer i = 0; i < count; ++i) {
                lua_geti(L, 1, first + i);
                lua_seti(L, target, to + i);
                work.Add(each);
            }
        } else {
            for (lua_Integer i = count - 1; i >= 0; --i) {
                lua_geti(L, 1, first + i);
                lua_seti(L, target, to + i);
                work.Add(each);
            }
        }
        work.Flush();
    }
    lua_pushvalue(L, target);
    return 1;
}

void AddConcatValue(lua_State* L, luaL_Buffer& buffer, lua_Integer index)
{
    lua_geti(L, 1, index);
    // The library prints the index as an int: its low 32 bits.
    if (!lua_isstring(L, -1))
        luaL_error(L, "invalid value (%s) at index %d in table for 'concat'", luaL_typename(L, -1),
                   static_cast<int>(static_cast<std::uint32_t>(index)));
    luaL_addvalue(&buffer);
}

// table.concat (t [, sep [, i [, j]]])
int BoundedConcat(lua_State* L)
{
    lua_Integer last = CheckedLength(L, 1, kRead);
    std::size_t separatorLength = 0;
    const char* separator = luaL_optlstring(L, 2, "", &separatorLength);
    lua_Integer i = luaL_optinteger(L, 3, 1);
    last = luaL_optinteger(L, 4, last);
    WorkCount work(L, "table.concat");
    const long long read = AccessCost(L, 1, kRead);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (; i < last; ++i) {
        AddConcatValue(L, buffer, i);
        luaL_addlstring(&buffer, separator, separatorLength);
        work.Add(read);
    }
    if (i == last) {
        AddConcatValue(L, buffer, i);
        work.Add(read);
    }
    luaL_pushresult(&buffer);
    work.Flush();
    return 1;
}

// table.unpack (t [, i [, j]])
int BoundedUnpack(lua_State* L)
{
    lua_Integer i = luaL_optinteger(L, 2, 1);
    const lua_Integer last = lua_isnoneornil(L, 3) ? luaL_len(L, 1) : luaL_checkinteger(L, 3);
    if (i > last)
        return 0;
    lua_Unsigned count = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(i);
    if (count >= static_cast<unsigned int>(INT_MAX) || !lua_checkstack(L, static_cast<int>(++count)))
        return luaL_error(L, "too many results to unpack");
    WorkCount work(L, "table.unpack");
    const long long read = AccessCost(L, 1, kRead);
    // The last one apart, so that i never steps past the largest integer.
    for (; i < last; ++i) {
        lua_geti(L, 1, i);
        work.Add(read);
    }
    lua_geti(L, 1, last);
    work.Add(read);
    work.Flush();
    return static_cast<int>(count);
}

// table.sort (t [, comp]): the library's quicksort, read for read, write for write and comparison
// for comparison, so that comparators and metamethods see the same calls in the same order; here
// the length is read once, and the comparator is called from this function itself, so that
// sorts nest as deep as the library's. Where a partition comes out lopsided the library takes its
// next pivots from the clock; here from a fixed sequence, so that a talk sorts alike every time.
class Sort
{
public:
    using Index = unsigned int;

    explicit Sort(lua_State* L)
        : m_L(L)
        , m_Work(L, "table.sort")
        , m_Read(AccessCost(L, 1, kRead))
        , m_Write(AccessCost(L, 1, kWrite))
        , m_Compare(CallCost(L, 2, ScriptLimits::kInstructionsPerValue))
    {
    }

    // Sorts t[lo..up]; the table at 1, the comparator or nil at 2.
    void Run(Index lo, Index up, unsigned pivotDraw);
    void Finish() { m_Work.Flush(); }

private:
    // Below this many values the middle value is the pivot, drawn or not.
    static constexpr Index kDrawLimit = 100;

    // Pushes t[i].
    void Get(Index i)
    {
        lua_geti(m_L, 1, i);
        m_Work.Add(m_Read);
    }
    // t[i] := the value on top, t[j] := the one below it; pops both.
    void Set2(Index i, Index j)
    {
        lua_seti(m_L, 1, i);
        lua_seti(m_L, 1, j);
        m_Work.Add(2 * m_Write);
    }
    bool Less(int a, int b);
    Index Partition(Index lo, Index up);
    unsigned DrawPivot();

    lua_State* m_L;
    WorkCount m_Work;
    long long m_Read;
    long long m_Write;
    long long m_Compare;
    unsigned m_Draws = 0;
};

// Whether the value at a is less than the one at b (indices below the top).
bool Sort::Less(int a, int b)
{
    if (lua_isnil(m_L, 2)) {
        // Numbers with numbers and texts with texts compare in C; anything else through __lt.
        const int typeA = lua_type(m_L, a);
        const bool plain = typeA == lua_type(m_L, b) && (typeA == LUA_TNUMBER || typeA == LUA_TSTRING);
        const bool less = lua_compare(m_L, a, b, LUA_OPLT);
        m_Work.Add(plain ? ScriptLimits::kInstructionsPerValue : ScriptLimits::kInstructionsPerCall);
        return less;
    }
    lua_pushvalue(m_L, 2);
    lua_pushvalue(m_L, a - 1);
    lua_pushvalue(m_L, b - 2);
    lua_call(m_L, 2, 1);
    const bool less = lua_toboolean(m_L, -1);
    lua_pop(m_L, 1);
    m_Work.Add(m_Compare);
    return less;
}

// With the pivot P on top and also at up - 1: leaves lo..up as values below P, P, values above
// it, pops P and returns where P went.
Sort::Index Sort::Partition(Index lo, Index up)
{
    Index i = lo;
    Index j = up - 1;
    for (;;) {
        // a[lo .. i] <= P <= a[j .. up], a[up - 1] == P
        for (Get(++i); Less(-1, -2); Get(++i)) {
            if (i == up - 1)
                luaL_error(m_L, "invalid order function for sorting");
            lua_pop(m_L, 1);
        }
        for (Get(--j); Less(-3, -1); Get(--j)) {
            if (j < i)
                luaL_error(m_L, "invalid order function for sorting");
            lua_pop(m_L, 1);
        }
        if (j < i) {
            lua_pop(m_L, 1);
            Set2(up - 1, i);
            return i;
        }
        Set2(i, j);
    }
}

unsigned Sort::DrawPivot()
{
    ++m_Draws;
    // Any spread of values does: Knuth's multiplicative hash of the draw's number.
    return m_Draws * 2654435761u;
}

void Sort::Run(Index lo, Index up, unsigned pivotDraw)
{
    while (lo < up) {
        Get(lo);
        Get(up);
        if (Less(-1, -2))
            Set2(lo, up);
        else
            lua_pop(m_L, 2);
        if (up - lo == 1)
            break;
        Index p = 0;
        if (up - lo < kDrawLimit || pivotDraw == 0) {
            p = (lo + up) / 2;
        } else {
            const Index quarter = (up - lo) / 4;
            p = pivotDraw % (quarter * 2) + (lo + quarter);
        }
        Get(p);
        Get(lo);
        if (Less(-2, -1)) {
            Set2(p, lo);
        } else {
            lua_pop(m_L, 1);
            Get(up);
            if (Less(-1, -2))
                Set2(p, up);
            else
                lua_pop(m_L, 2);
        }
        if (up - lo == 2)
            break;
        Get(p);
        lua_pushvalue(m_L, -1);
        Get(up - 1);
        Set2(p, up - 1);
        p = Partition(lo, up);
        // The shorter side by recursion, the longer by the loop.
        Index shorter = 0;
        if (p - lo < up - p) {
            Run(lo, p - 1, pivotDraw);
            shorter = p - lo;
            lo = p + 1;
        } else {
            Run(p + 1, up, pivotDraw);
            shorter = up - p;
            up = p - 1;
        }
        if ((up - lo) / 128 > shorter)
            pivotDraw = DrawPivot();
    }
}

int BoundedSort(lua_State* L)
{
    const lua_Integer size = CheckedLength(L, 1, kRead | kWrite);
    if (size > 1) {
        luaL_argcheck(L, size < INT_MAX, 1, "array too big");
        if (!lua_isnoneornil(L, 2))
            luaL_checktype(L, 2, LUA_TFUNCTION);
        lua_settop(L, 2);
        Sort sort(L);
        sort.Run(1, static_cast<unsigned int>(size), 0);
        sort.Finish();
    }
    return 0;
}

struct BoundedFunction
{
    const char* name;
    lua_CFunction function;
};
constexpr BoundedFunction kBoundedTableFunctions[] = {
    {"insert", &BoundedInsert}, {"remove", &BoundedRemove}, {"move", &BoundedMove},
    {"concat", &BoundedConcat}, {"unpack", &BoundedUnpack}, {"sort", &BoundedSort},
};

} // namespace

void ScriptLimits::BoundLibraryCalls(lua_State* L)
{
    StoreHandlerGuard(L);
    lua_pushcfunction(L, &ProtectedCall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, &ProtectedCallWithHandler);
    lua_setglobal(L, "xpcall");

    lua_getglobal(L, LUA_TABLIBNAME);
    const int library = lua_gettop(L);
    for (const BoundedFunction& row : kBoundedTableFunctions) {
        lua_pushcfunction(L, row.function);
        lua_setfield(L, library, row.name);
    }
    lua_pop(L, 1);
}
