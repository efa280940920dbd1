/*
 * Keeps bound C++ objects in Lua as full userdata blocks and keeps a per-state registry of class
 * metatables. RegisterClassMetatable fills a metatable with __index and __newindex closures, empty
 * method, getter and setter tables and a tag, then files it in the registry under that tag.
 * PushHolder later attaches that metatable to each new holder. Script lookups and C++ type checks
 * both walk from a metatable through its base field, so a derived class sees its bases' members
 * and ToObject can convert a pointer to any base class.
 */
#include "talk/LuaHolder.hpp"

#include "talk/LuaClassKeys.hpp"
#include "talk/LuaFunction.hpp"

namespace LuaBind {

namespace {

// Registry tables of a state: class tag -> metatable, and C++ type name -> class tag.
constexpr const char* kClassesKey = "LuaBind.classes";
constexpr const char* kDynamicKey = "LuaBind.dynamic";

// Leaves the registry table named key on the stack, creating and storing an empty one on first
// use, so callers never get nil.
void PushRegistryTable(lua_State* L, const char* key)
{
    if (lua_getfield(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE)
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
}

// Finds key in the table field `field` of the metatable at mtIndex or of its bases; leaves the
// value (or nil) on the stack.
void FindInChain(lua_State* L, int mtIndex, const char* field, int keyIndex)
{
    // Works on a copy of the metatable; after each lookup the stack holds the current metatable,
    // its field table and the result.
    lua_pushvalue(L, mtIndex);
    while (true) {
        lua_getfield(L, -1, field);
        lua_pushvalue(L, keyIndex);
        if (lua_rawget(L, -2) != LUA_TNIL) {
            // Hit: the result overwrites the metatable copy and the field table is popped, leaving
            // only the value.
            lua_replace(L, -3);
            lua_pop(L, 1);
            return;
        }
        lua_pop(L, 2);
        // Miss: the walk moves on to the base's metatable; a class whose base field is not a table
        // ends it with that value (nil when unset) as the result.
        if (lua_getfield(L, -1, kBaseField) != LUA_TTABLE) {
            lua_replace(L, -2); // leaves nil
            return;
        }
        lua_replace(L, -2);
    }
}

int HolderGc(lua_State* L)
{
    // Runs when Lua collects the holder: destroying the block built by PushHolder releases keep,
    // and with it whatever keep owned.
    static_cast<LuaHolder*>(lua_touserdata(L, 1))->~LuaHolder();
    return 0;
}

// obj.key: a method of the class or a base, else a property getter, else nil.
int HolderIndex(lua_State* L)
{
    const int mt = lua_upvalueindex(1);
    // Methods win over getters of the same name, and both are searched along the whole base chain.
    FindInChain(L, mt, kMethodsField, 2);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    FindInChain(L, mt, kGettersField, 2);
    if (lua_isnil(L, -1))
        return 1;
    const auto* getter = static_cast<const BoundCallable*>(lua_touserdata(L, -1));
    // The getter userdata is still held by the getters table, so the pointer stays usable after
    // the stack is cut to self, which is all the getter receives.
    lua_settop(L, 1);
    return getter->invoke(L, *getter);
}

// obj.key = value: a property setter of the class or a base, else an error.
int HolderNewIndex(lua_State* L)
{
    const int mt = lua_upvalueindex(1);
    FindInChain(L, mt, kSettersField, 2);
    if (lua_isnil(L, -1)) {
        // luaL_tolstring also covers keys that are not strings, such as numbers.
        const std::string key = luaL_tolstring(L, 2, nullptr);
        lua_getfield(L, mt, "__name");
        const std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
        return luaL_error(L, "no writable property '%s' in class %s", key.c_str(), name.c_str());
    }
    const auto* setter = static_cast<const BoundCallable*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    // The setter pointer stays usable after its pop because the setters table still holds the
    // userdata.
    lua_remove(L, 2); // self, value
    return setter->invoke(L, *setter);
}

} // namespace

void RegisterClassMetatable(lua_State* L, const void* tag, const char* name, const std::type_info* dynamicType)
{
    // Every field is set through this absolute index, so the pushes below do not move the
    // metatable, which is left on the stack for the caller.
    const int mt = lua_gettop(L);
    lua_pushstring(L, name);
    lua_setfield(L, mt, "__name");
    // Scripts never get the metatable: they could otherwise re-link classes and confuse types.
    lua_pushliteral(L, "locked");
    lua_setfield(L, mt, "__metatable");
    lua_pushcfunction(L, &HolderGc);
    lua_setfield(L, mt, "__gc");
    // Both closures capture the metatable itself, which is where FindInChain starts.
    lua_pushvalue(L, mt);
    lua_pushcclosure(L, &HolderIndex, 1);
    lua_setfield(L, mt, "__index");
    lua_pushvalue(L, mt);
    lua_pushcclosure(L, &HolderNewIndex, 1);
    lua_setfield(L, mt, "__newindex");
    // The tag, a light userdata, marks the metatable as a class of this binding; ToObject and
    // DescribeValue test for it.
    lua_pushlightuserdata(L, const_cast<void*>(tag));
    lua_setfield(L, mt, kTagField);
    for (const char* field : {kMethodsField, kGettersField, kSettersField}) {
        lua_newtable(L);
        lua_setfield(L, mt, field);
    }

    // Registering the same tag again replaces the earlier metatable in this table.
    PushRegistryTable(L, kClassesKey);
    lua_pushlightuserdata(L, const_cast<void*>(tag));
    lua_pushvalue(L, mt);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    if (dynamicType) {
        PushRegistryTable(L, kDynamicKey);
        // Keyed by type_info::name() so FindDynamicTag can map a runtime type back to its class
        // tag.
        lua_pushstring(L, dynamicType->name());
        lua_pushlightuserdata(L, const_cast<void*>(tag));
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
}

bool PushClassMetatable(lua_State* L, const void* tag)
{
    PushRegistryTable(L, kClassesKey);
    lua_pushlightuserdata(L, const_cast<void*>(tag));
    const bool found = lua_rawget(L, -2) == LUA_TTABLE;
    // The result, table or nil, takes the registry table's slot, so exactly one value is pushed
    // either way.
    lua_replace(L, -2);
    return found;
}

const void* FindDynamicTag(lua_State* L, const std::type_info& type)
{
    PushRegistryTable(L, kDynamicKey);
    lua_pushstring(L, type.name());
    lua_rawget(L, -2);
    // lua_touserdata of nil gives null, which is the not-found result.
    const void* tag = lua_touserdata(L, -1);
    lua_pop(L, 2);
    return tag;
}

void PushHolder(lua_State* L, void* object, const void* tag, std::shared_ptr<void> keep)
{
    if (!PushClassMetatable(L, tag))
        luaL_error(L, "a C++ object of a class that is not bound here was returned");
    void* block = lua_newuserdata(L, sizeof(LuaHolder));
    new (block) LuaHolder {object, tag, std::move(keep)};
    // The stack is metatable then block; swapping them lets lua_setmetatable pop the metatable and
    // leave the holder on top.
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
}

void* ToObject(lua_State* L, int index, const void* tag, LuaHolder** holderOut)
{
    index = lua_absindex(L, index);
    // Values that are not userdata, and userdata without a metatable, give null with the stack
    // unchanged.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;
    // Userdata whose metatable lacks the tag field belong to no bound class and are refused.
    if (lua_getfield(L, -1, kTagField) != LUA_TLIGHTUSERDATA) {
        lua_pop(L, 2);
        return nullptr;
    }
    lua_pop(L, 1);
    auto* holder = static_cast<LuaHolder*>(lua_touserdata(L, index));
    void* object = holder->object;
    // Walk from the object's class toward its bases until the wanted class.
    while (true) {
        lua_getfield(L, -1, kTagField);
        const void* current = lua_touserdata(L, -1);
        lua_pop(L, 1);
        if (current == tag)
            break;
        // Example: with C derived from B derived from A, asking a C holder for A applies C's
        // upcast and then B's, each adjusting the pointer by one level.
        lua_getfield(L, -1, kUpcastField);
        const auto* upcast = static_cast<const Upcast*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        // No upcast or no base means the object is not of the wanted class; the pops return the
        // stack to its state on entry.
        if (!upcast || lua_getfield(L, -1, kBaseField) != LUA_TTABLE) {
            lua_pop(L, upcast ? 2 : 1);
            return nullptr;
        }
        lua_replace(L, -2);
        object = upcast->cast(object);
    }
    lua_pop(L, 1);
    if (holderOut)
        *holderOut = holder;
    return object;
}

std::string ClassName(lua_State* L, const void* tag)
{
    if (!PushClassMetatable(L, tag)) {
        lua_pop(L, 1);
        return "?";
    }
    lua_getfield(L, -1, "__name");
    std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 2);
    return name;
}

std::string DescribeValue(lua_State* L, int index)
{
    index = lua_absindex(L, index);
    // Only userdata whose metatable carries the tag field report __name; others, even with a
    // __name, fall back to the Lua type name.
    if (lua_type(L, index) == LUA_TUSERDATA && lua_getmetatable(L, index)) {
        const bool bound = lua_getfield(L, -1, kTagField) == LUA_TLIGHTUSERDATA;
        const bool named = lua_getfield(L, -2, "__name") == LUA_TSTRING;
        std::string name = bound && named ? lua_tostring(L, -1) : "";
        lua_pop(L, 3);
        if (!name.empty())
            return name;
    }
    return luaL_typename(L, index);
}

} // namespace LuaBind
