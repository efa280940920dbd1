// How a C++ object lives in a talk script: a full userdata holding a pointer, the class it is
// seen as and what keeps it alive, plus the per-state class registry that type checks walk. It
// never decides what a script may call; the class builder does.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <typeinfo>

namespace LuaBind {

// One address per C++ type: identifies a bound class in every Lua state.
template <typename T>
inline constexpr char kTypeTag = 0;
template <typename T>
const void* TypeTag()
{
    return &kTypeTag<std::remove_cv_t<T>>;
}

// The pointer adjustment from a class to its declared base (single inheritance).
struct Upcast
{
    void* (*cast)(void*);
};
template <typename Derived, typename Base>
struct UpcastOf
{
    static void* Cast(void* p) { return static_cast<Base*>(static_cast<Derived*>(p)); }
    static constexpr Upcast value {&Cast};
};

// The userdata block. object points at an object of the class `tag` names. keep owns it: the
// object itself (shared and value holders), the object it is a member of (references), or
// nothing (globals the host owns).
struct LuaHolder
{
    void* object = nullptr;
    const void* tag = nullptr;
    std::shared_ptr<void> keep;
};

// Registers a class's metatable under its tag (the metatable is on top of the stack; it stays).
void RegisterClassMetatable(lua_State* L, const void* tag, const char* name, const std::type_info* dynamicType);
// Pushes the metatable of a registered class, or nil; returns whether it was found.
bool PushClassMetatable(lua_State* L, const void* tag);
// The registered class whose C++ type is exactly this dynamic type, or null.
const void* FindDynamicTag(lua_State* L, const std::type_info& type);

// Pushes a new holder of a registered class (a Lua error when the class is not registered).
void PushHolder(lua_State* L, void* object, const void* tag, std::shared_ptr<void> keep);
// The object at index seen as the class `tag` (its own class or one derived from it), or null.
// holder (when given) receives the userdata block.
void* ToObject(lua_State* L, int index, const void* tag, LuaHolder** holder = nullptr);
// A class's script name ("?" when not registered).
std::string ClassName(lua_State* L, const void* tag);
// The value's class name for a bound object, else its Lua type name.
std::string DescribeValue(lua_State* L, int index);

} // namespace LuaBind
