// Binds one C++ class into a Lua state under a script name: constructors (overloaded by the
// number of arguments), integer constants, methods (yielding or not, overloadable, with optional
// trailing arguments), properties and one declared base class. Also puts host-owned objects
// into globals. Registration raises Lua errors, so it runs inside a protected call.
#pragma once

#include "talk/LuaClassKeys.hpp"
#include "talk/LuaFunction.hpp"
#include "talk/LuaHolder.hpp"

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace LuaBind {

enum class Yield
{
    No,
    Yes, // the method runs, then yields its coroutine with no values
};

// Reads and writes a data member; a member of a bound class type reads as a reference tied to
// the object that holds it.
template <typename T, typename M>
struct PropertyAccess
{
    using Pointer = M T::*;

    static int Get(lua_State* L, const BoundCallable& base)
    {
        const auto& bound = static_cast<const BoundCallableOf<Pointer>&>(base);
        return Protected(L, [&]() -> int {
            LuaHolder* holder = nullptr;
            T& self = SelfAs<T>(L, bound.ctx, holder);
            PushReturn<M&>(L, self.*(bound.f), holder);
            return 1;
        });
    }
    static int Set(lua_State* L, const BoundCallable& base)
    {
        const auto& bound = static_cast<const BoundCallableOf<Pointer>&>(base);
        return Protected(L, [&]() -> int {
            LuaHolder* holder = nullptr;
            T& self = SelfAs<T>(L, bound.ctx, holder);
            typename Param<M>::Storage value = Param<M>::Get(L, 2, bound.ctx);
            self.*(bound.f) = Param<M>::Pass(value);
            return 0;
        });
    }
};

template <typename T, typename... A>
std::shared_ptr<T> ConstructShared(A... args)
{
    return std::make_shared<T>(args...);
}

template <typename T, typename Base = void>
class LuaClass
{
public:
    // name: a string literal (error messages keep pointing at it).
    LuaClass(lua_State* L, const char* name) : m_L(L), m_Name(name)
    {
        lua_newtable(L);
        RegisterClassMetatable(L, TypeTag<T>(), name, std::is_polymorphic_v<T> ? &typeid(T) : nullptr);
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            if (!PushClassMetatable(L, TypeTag<Base>()))
                luaL_error(L, "class %s: its base class is not bound yet", name);
            lua_setfield(L, -2, kBaseField);
            lua_pushlightuserdata(L, const_cast<Upcast*>(&UpcastOf<T, Base>::value));
            lua_setfield(L, -2, kUpcastField);
        }
        lua_pop(L, 1);
        // The class table scripts see: constants, and a call that constructs.
        lua_newtable(L);
        lua_setglobal(L, name);
    }

    template <typename... A>
    LuaClass& constructor()
    {
        using F = std::shared_ptr<T> (*)(A...);
        lua_getglobal(m_L, m_Name);
        if (!lua_getmetatable(m_L, -1)) {
            lua_newtable(m_L);
            PushOverloadSet(m_L);            // class, mt, set, closure
            lua_setfield(m_L, -3, "__call"); // class, mt, set
            lua_setfield(m_L, -2, kOverloadsField);
            lua_pushvalue(m_L, -1);
            lua_setmetatable(m_L, -3); // class, mt
        }
        lua_getfield(m_L, -1, kOverloadsField);
        auto& bound = NewCallable<F>(m_L, &ConstructShared<T, A...>);
        bound.invoke = &FunctionInvoker<F, 2>::Invoke;
        bound.minArgs = MinArgs(TypeList<A...>());
        bound.maxArgs = MaxArgs(TypeList<A...>());
        bound.ctx = {m_Name, "", true};
        AddOverload(m_L, -2);
        lua_pop(m_L, 3);
        return *this;
    }

    LuaClass& constant(const char* name, lua_Integer value)
    {
        lua_getglobal(m_L, m_Name);
        lua_pushinteger(m_L, value);
        lua_setfield(m_L, -2, name);
        lua_pop(m_L, 1);
        return *this;
    }

    // f: a member function of T (or a base of T), or a function or captureless lambda whose
    // first parameter is T& or T*. name: a string literal.
    template <typename F>
    LuaClass& method(const char* name, F f, Yield yield = Yield::No)
    {
        if constexpr (std::is_class_v<F>) {
            return method(name, +f, yield);
        } else {
            PushOverloads(name);
            auto& bound = NewCallable<F>(m_L, f);
            if constexpr (std::is_member_function_pointer_v<F>) {
                bound.invoke = &MemberInvoker<T, F>::Invoke;
                bound.minArgs = MinArgs(typename MemberSignature<F>::Params());
                bound.maxArgs = MaxArgs(typename MemberSignature<F>::Params());
            } else {
                bound.invoke = &SelfFunctionInvoker<T, F>::Invoke;
                bound.minArgs = MinArgs(typename FreeSignature<F>::Params()) - 1;
                bound.maxArgs = MaxArgs(typename FreeSignature<F>::Params()) - 1;
            }
            bound.ctx = {m_Name, name, true};
            bound.yields = yield == Yield::Yes;
            AddOverload(m_L, -2);
            lua_pop(m_L, 1);
            return *this;
        }
    }

    template <typename M, typename C>
    LuaClass& property(const char* name, M C::*member)
    {
        static_assert(std::is_base_of_v<C, T>);
        using Access = PropertyAccess<T, M>;
        M T::*pointer = member;
        for (const bool setter : {false, true}) {
            PushMetatable();
            lua_getfield(m_L, -1, setter ? kSettersField : kGettersField);
            auto& bound = NewCallable<M T::*>(m_L, pointer);
            bound.invoke = setter ? &Access::Set : &Access::Get;
            bound.minArgs = setter ? 1 : 0;
            bound.maxArgs = bound.minArgs;
            bound.ctx = {m_Name, name, true};
            lua_setfield(m_L, -2, name);
            lua_pop(m_L, 2);
        }
        return *this;
    }

private:
    void PushMetatable()
    {
        if (!PushClassMetatable(m_L, TypeTag<T>()))
            luaL_error(m_L, "class %s is not bound", m_Name);
    }

    // Leaves the name's overload set on the stack (under nothing else), making it on first use.
    void PushOverloads(const char* name)
    {
        PushMetatable();
        lua_getfield(m_L, -1, kOverloadsField);
        if (lua_isnil(m_L, -1)) {
            lua_pop(m_L, 1);
            lua_newtable(m_L);
            lua_pushvalue(m_L, -1);
            lua_setfield(m_L, -3, kOverloadsField);
        }
        if (lua_getfield(m_L, -1, name) != LUA_TTABLE) {
            lua_pop(m_L, 1);
            PushOverloadSet(m_L); // mt, overloads, set, closure
            lua_getfield(m_L, -4, kMethodsField);
            lua_insert(m_L, -2);
            lua_setfield(m_L, -2, name); // methods[name] = closure
            lua_pop(m_L, 1);
            lua_pushvalue(m_L, -1);
            lua_setfield(m_L, -3, name); // overloads[name] = set
        }
        // mt, overloads, set -> set
        lua_replace(m_L, -3);
        lua_pop(m_L, 1);
    }

    lua_State* m_L;
    const char* m_Name;
};

// Puts a host-owned object into a global, seen as class T; the script never owns it.
template <typename T>
void SetGlobalObject(lua_State* L, const char* name, T* object)
{
    PushHolder(L, object, TypeTag<T>(), std::shared_ptr<void>());
    lua_setglobal(L, name);
}

} // namespace LuaBind
