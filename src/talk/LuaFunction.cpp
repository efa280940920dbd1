/*
 * Builds the names and error messages of bound calls, and the trampoline every bound name runs
 * through. An overload set is a Lua array of callable userdata held as upvalue 1 of its closure
 * and filled by AddOverload. The trampoline tries the entries in the order they were added.
 */
#include "talk/LuaFunction.hpp"

namespace LuaBind {

std::string QualifiedName(const CallContext& ctx)
{
    // An empty name is a constructor, shown as the class alone. An empty class is a free function,
    // shown as its name alone.
    if (!*ctx.name)
        return ctx.className;
    if (!*ctx.className)
        return ctx.name;
    return std::string(ctx.className) + (ctx.hasSelf ? ":" : ".") + ctx.name;
}

void ArgumentError(lua_State* L, const CallContext& ctx, int index, const std::string& expected)
{
    // The script counts its arguments after the object a method is called on.
    const int number = index - (ctx.hasSelf ? 1 : 0);
    // An index past the top means the script passed fewer values than the function reads.
    const std::string got = index <= lua_gettop(L) ? DescribeValue(L, index) : "no value";
    luaL_error(L, "bad argument #%d to '%s' (%s expected, got %s)", number, QualifiedName(ctx).c_str(),
               expected.c_str(), got.c_str());
    std::terminate(); // not reached: luaL_error does not return
}

void SelfError(lua_State* L, const CallContext& ctx)
{
    const std::string got = lua_gettop(L) >= 1 ? DescribeValue(L, 1) : "no value";
    luaL_error(L, "calling '%s' on bad self (%s expected, got %s)", QualifiedName(ctx).c_str(), ctx.className,
               got.c_str());
    std::terminate();
}

int Trampoline(lua_State* L)
{
    const int given = lua_gettop(L);
    const int set = lua_upvalueindex(1);
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, set));
    const BoundCallable* first = nullptr;
    // The first overload whose range holds the count wins, so an earlier overload with optional
    // arguments takes a count before any later overload that also fits it.
    for (lua_Integer i = 1; i <= count; ++i) {
        lua_rawgeti(L, set, i);
        const auto* callable = static_cast<const BoundCallable*>(lua_touserdata(L, -1));
        lua_pop(L, 1); // the set keeps the callable alive
        if (!first)
            first = callable;
        // For obj:f(1, 2), given is 3 and args is 2.
        const int args = given - (callable->ctx.hasSelf ? 1 : 0);
        if (args >= callable->minArgs && args <= callable->maxArgs)
            return callable->invoke(L, *callable);
    }
    if (!first)
        return luaL_error(L, "bound function without overloads");
    const int args = given - (first->ctx.hasSelf ? 1 : 0);
    // With a single overload the message gives its exact count or range; with several it only
    // names the count given.
    if (count == 1) {
        const std::string name = QualifiedName(first->ctx);
        if (first->minArgs == first->maxArgs)
            return luaL_error(L, "wrong number of arguments to '%s' (%d expected, got %d)", name.c_str(),
                              first->minArgs, args);
        return luaL_error(L, "wrong number of arguments to '%s' (%d to %d expected, got %d)", name.c_str(),
                          first->minArgs, first->maxArgs, args);
    }
    const std::string name = QualifiedName(first->ctx);
    return luaL_error(L, "no overload of '%s' takes %d arguments", name.c_str(), args);
}

void PushOverloadSet(lua_State* L)
{
    lua_newtable(L);
    // The set ends up both below the closure and as its upvalue, so the caller can store the set
    // and the closure separately.
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, &Trampoline, 1);
}

void AddOverload(lua_State* L, int setIndex)
{
    setIndex = lua_absindex(L, setIndex);
    // Appending at length + 1 keeps the set a sequence from 1 to n, which Trampoline walks with
    // lua_rawlen. lua_rawseti pops the callable.
    lua_rawseti(L, setIndex, static_cast<lua_Integer>(lua_rawlen(L, setIndex)) + 1);
}

} // namespace LuaBind
