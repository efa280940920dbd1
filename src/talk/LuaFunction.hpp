// Calling C++ from a talk script: bound callables stored in userdata, overloads chosen by the
// number of arguments, checked argument conversions that name the function and the argument,
// results pushed back (numbers, strings, light userdata, shared, value and reference holders).
// A bound call turns a std::exception into a Lua error; it never catches anything else, because
// Lua's own errors and yields unwind through it as C++ exceptions.
#pragma once

#include "talk/LuaArg.hpp"
#include "talk/LuaHolder.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

class CSpriteSheet;

namespace LuaBind {

// What a bound callable is called in error messages. Both names are string literals.
struct CallContext
{
    const char* className = "";
    const char* name = "";
    bool hasSelf = false; // a method (or a constructor called on its class table): Lua index 1 is not an argument
};

// "Class:name" for methods, "Class.name" for functions, the class for constructors.
std::string QualifiedName(const CallContext& ctx);
// Raises "bad argument #n to 'Class:name' (expected expected, got actual)" where the script called.
[[noreturn]] void ArgumentError(lua_State* L, const CallContext& ctx, int index, const std::string& expected);
[[noreturn]] void SelfError(lua_State* L, const CallContext& ctx);

// Types handed to scripts as opaque light userdata.
template <typename T>
struct IsLightType : std::false_type
{
};
template <>
struct IsLightType<CSpriteSheet> : std::true_type
{
};

template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};
template <typename T>
struct IsSharedPtr : std::false_type
{
};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

// Any other class type is a bound class.
template <typename T>
constexpr bool kIsBoundClass = std::is_class_v<T> && !std::is_same_v<T, std::string> && !IsOptional<T>::value
    && !IsSharedPtr<T>::value && !std::is_same_v<T, LuaArg> && !IsLightType<T>::value;

// ---- Numbers -------------------------------------------------------------------------------

// A Lua number as N: integers clamp to N's range, floats truncate toward zero and clamp, NaN
// gives 0. Anything but a number is an argument error.
template <typename N>
N ToNumber(lua_State* L, int index, const CallContext& ctx)
{
    if (lua_type(L, index) != LUA_TNUMBER)
        ArgumentError(L, ctx, index, "number");
    if constexpr (std::is_floating_point_v<N>) {
        return static_cast<N>(lua_tonumber(L, index));
    } else {
        static_assert(sizeof(N) <= 4 || std::is_same_v<N, lua_Integer>, "wider integers are not bound");
        using Lim = std::numeric_limits<N>;
        if (lua_isinteger(L, index)) {
            const lua_Integer v = lua_tointeger(L, index);
            if (v < static_cast<lua_Integer>(Lim::min()))
                return Lim::min();
            if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Lim::max()) && v > 0)
                return Lim::max();
            return static_cast<N>(v);
        }
        const double d = lua_tonumber(L, index);
        if (std::isnan(d))
            return 0;
        if (d <= static_cast<double>(Lim::min()))
            return Lim::min();
        if (d >= static_cast<double>(Lim::max()))
            return Lim::max();
        return static_cast<N>(d);
    }
}

// ---- Parameters --------------------------------------------------------------------------
// Param<P>: how a parameter of type P is read. kSlots: Lua arguments it takes (0 or 1);
// kOptional: may be missing or nil; Storage: what is kept during the call; Pass: the value given.

template <typename T, typename = void>
struct ParamOf;

template <>
struct ParamOf<lua_State*>
{
    static constexpr int kSlots = 0;
    static constexpr bool kOptional = false;
    using Storage = lua_State*;
    static Storage Get(lua_State* L, int, const CallContext&) { return L; }
    static lua_State* Pass(Storage& s) { return s; }
};

template <>
struct ParamOf<LuaArg>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = true; // the function decides what a missing value means
    using Storage = LuaArg;
    static Storage Get(lua_State* L, int index, const CallContext&) { return LuaArg {L, index}; }
    static LuaArg Pass(Storage& s) { return s; }
};

template <>
struct ParamOf<bool>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = bool;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        if (lua_type(L, index) != LUA_TBOOLEAN)
            ArgumentError(L, ctx, index, "boolean");
        return lua_toboolean(L, index) != 0;
    }
    static bool Pass(Storage& s) { return s; }
};

template <typename N>
struct ParamOf<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = N;
    static Storage Get(lua_State* L, int index, const CallContext& ctx) { return ToNumber<N>(L, index, ctx); }
    static N Pass(Storage& s) { return s; }
};

template <typename E>
struct ParamOf<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = E;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        return static_cast<E>(ToNumber<std::underlying_type_t<E>>(L, index, ctx));
    }
    static E Pass(Storage& s) { return s; }
};

template <>
struct ParamOf<std::string>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = std::string;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        if (lua_type(L, index) != LUA_TSTRING)
            ArgumentError(L, ctx, index, "string");
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    static std::string& Pass(Storage& s) { return s; }
};

template <>
struct ParamOf<const char*>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = const char*;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        if (lua_type(L, index) != LUA_TSTRING)
            ArgumentError(L, ctx, index, "string");
        return lua_tostring(L, index); // stays valid: the string stays on the stack during the call
    }
    static const char* Pass(Storage& s) { return s; }
};

template <typename T>
struct ParamOf<std::optional<T>>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = true;
    using Storage = std::optional<T>;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        if (index > lua_gettop(L) || lua_isnil(L, index))
            return std::nullopt;
        auto inner = ParamOf<T>::Get(L, index, ctx);
        return std::optional<T>(ParamOf<T>::Pass(inner));
    }
    static Storage& Pass(Storage& s) { return s; }
};

// An opaque pointer: light userdata or nil.
template <typename T>
struct ParamOf<T*, std::enable_if_t<IsLightType<std::remove_cv_t<T>>::value>>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = T*;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        if (lua_isnil(L, index))
            return nullptr;
        if (lua_type(L, index) != LUA_TLIGHTUSERDATA)
            ArgumentError(L, ctx, index, "image");
        return static_cast<T*>(lua_touserdata(L, index));
    }
    static T* Pass(Storage& s) { return s; }
};

// A bound object by reference or copy.
template <typename T>
struct ParamOf<T, std::enable_if_t<kIsBoundClass<T>>>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = T*;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        void* object = ToObject(L, index, TypeTag<T>());
        if (!object)
            ArgumentError(L, ctx, index, ClassName(L, TypeTag<T>()));
        return static_cast<T*>(object);
    }
    static T& Pass(Storage& s) { return *s; }
};

// A bound object by pointer: nil gives null.
template <typename T>
struct ParamOf<T*, std::enable_if_t<kIsBoundClass<std::remove_cv_t<T>>>>
{
    static constexpr int kSlots = 1;
    static constexpr bool kOptional = false;
    using Storage = T*;
    static Storage Get(lua_State* L, int index, const CallContext& ctx)
    {
        if (lua_isnil(L, index))
            return nullptr;
        return ParamOf<std::remove_cv_t<T>>::Get(L, index, ctx);
    }
    static T* Pass(Storage& s) { return s; }
};

template <typename P>
struct Param : ParamOf<std::remove_cvref_t<P>>
{
};

template <typename... P>
struct ParamList
{
    static constexpr int kMax = (Param<P>::kSlots + ... + 0);
    static constexpr int kMin = kMax - ((Param<P>::kOptional ? Param<P>::kSlots : 0) + ... + 0);
    static constexpr std::array<int, sizeof...(P)> Offsets()
    {
        std::array<int, sizeof...(P)> offsets {};
        std::size_t i = 0;
        int offset = 0;
        ((offsets[i++] = offset, offset += Param<P>::kSlots), ...);
        (void)i;
        (void)offset;
        return offsets;
    }
};

// ---- Results -------------------------------------------------------------------------------

template <typename T>
void PushShared(lua_State* L, const std::shared_ptr<T>& object)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    using Plain = std::remove_cv_t<T>;
    Plain* typed = const_cast<Plain*>(object.get());
    void* address = typed;
    const void* tag = TypeTag<Plain>();
    if constexpr (std::is_polymorphic_v<Plain>) {
        // The object is seen as its own most derived class when that class is bound, so a
        // picture returned as a draw object still offers its picture methods.
        if (const void* dynamic = FindDynamicTag(L, typeid(*typed)); dynamic && dynamic != tag) {
            address = dynamic_cast<void*>(typed);
            tag = dynamic;
        }
    }
    PushHolder(L, address, tag, std::const_pointer_cast<Plain>(object));
}

// Pushes a result of declared type R; a reference to a bound class is tied to self's owner.
template <typename R, typename V>
void PushReturn(lua_State* L, V&& value, const LuaHolder* self)
{
    using Plain = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<Plain, bool>) {
        lua_pushboolean(L, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<Plain>) {
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_enum_v<Plain>) {
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_floating_point_v<Plain>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (std::is_same_v<Plain, std::string>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::is_same_v<Plain, const char*>) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    } else if constexpr (std::is_pointer_v<Plain> && IsLightType<std::remove_cv_t<std::remove_pointer_t<Plain>>>::value) {
        if (value)
            lua_pushlightuserdata(L, const_cast<void*>(static_cast<const void*>(value)));
        else
            lua_pushnil(L);
    } else if constexpr (IsSharedPtr<Plain>::value) {
        PushShared(L, value);
    } else if constexpr (std::is_lvalue_reference_v<R> && kIsBoundClass<Plain>) {
        // Writing through the result changes the object it belongs to, which it keeps alive.
        PushHolder(L, const_cast<Plain*>(&value), TypeTag<Plain>(), self ? self->keep : std::shared_ptr<void>());
    } else if constexpr (kIsBoundClass<Plain>) {
        auto copy = std::make_shared<Plain>(std::forward<V>(value));
        PushHolder(L, copy.get(), TypeTag<Plain>(), std::move(copy));
    } else {
        static_assert(sizeof(Plain) == 0, "result type not bound");
    }
}

// ---- Calls -----------------------------------------------------------------------------------

// Runs body; a std::exception becomes a Lua error at the script's line. Lua's own errors and
// yields pass through untouched.
template <typename Body>
int Protected(lua_State* L, Body&& body)
{
    std::string message;
    try {
        return body();
    } catch (const std::exception& error) {
        message = error.what();
    }
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    return lua_error(L);
}

// Reads the parameters P... from Lua index `first` on, calls call(args...) and pushes its
// result; returns the number of results.
template <typename R, typename... P, typename Call>
int InvokeWith(lua_State* L, const CallContext& ctx, int first, const LuaHolder* self, Call&& call)
{
    constexpr auto offsets = ParamList<P...>::Offsets();
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        // Braced initialisation reads the arguments from left to right.
        std::tuple<typename Param<P>::Storage...> storage {
            Param<P>::Get(L, first + offsets[I], ctx)...};
        (void)storage;
        if constexpr (std::is_void_v<R>) {
            call(Param<P>::Pass(std::get<I>(storage))...);
            return 0;
        } else {
            PushReturn<R>(L, call(Param<P>::Pass(std::get<I>(storage))...), self);
            return 1;
        }
    }(std::index_sequence_for<P...>());
}

// A callable bound into a state: its invoker, how many arguments it takes, its names.
struct BoundCallable
{
    int (*invoke)(lua_State* L, const BoundCallable& self) = nullptr;
    int minArgs = 0;
    int maxArgs = 0;
    CallContext ctx;
    bool yields = false;
};

template <typename F>
struct BoundCallableOf : BoundCallable
{
    F f;
};

// Pushes a new callable userdata (no metatable: it is never seen by scripts).
template <typename F>
BoundCallableOf<F>& NewCallable(lua_State* L, F f)
{
    static_assert(std::is_trivially_destructible_v<F>, "bound callables are plain function or member pointers");
    void* block = lua_newuserdata(L, sizeof(BoundCallableOf<F>));
    auto* callable = new (block) BoundCallableOf<F>();
    callable->f = f;
    return *callable;
}

// The C function of every bound name: picks the first overload that takes the number of
// arguments given (upvalue 1: the array of overloads) and calls it.
int Trampoline(lua_State* L);
// Pushes a new overload set (an empty array) and its trampoline closure.
void PushOverloadSet(lua_State* L);
// Appends the callable on top of the stack to the overload set at setIndex; pops the callable.
void AddOverload(lua_State* L, int setIndex);

// ---- Signatures -----------------------------------------------------------------------------

template <typename... T>
struct TypeList
{
};

template <typename F>
struct MemberSignature;
template <typename C, typename R, typename... P>
struct MemberSignature<R (C::*)(P...)>
{
    using Class = C;
    using Result = R;
    using Params = TypeList<P...>;
};
template <typename C, typename R, typename... P>
struct MemberSignature<R (C::*)(P...) const> : MemberSignature<R (C::*)(P...)>
{
};
template <typename C, typename R, typename... P>
struct MemberSignature<R (C::*)(P...) noexcept> : MemberSignature<R (C::*)(P...)>
{
};
template <typename C, typename R, typename... P>
struct MemberSignature<R (C::*)(P...) const noexcept> : MemberSignature<R (C::*)(P...)>
{
};

template <typename F>
struct FreeSignature;
template <typename R, typename... P>
struct FreeSignature<R (*)(P...)>
{
    using Result = R;
    using Params = TypeList<P...>;
};

template <typename... P>
constexpr int MinArgs(TypeList<P...>)
{
    return ParamList<P...>::kMin;
}
template <typename... P>
constexpr int MaxArgs(TypeList<P...>)
{
    return ParamList<P...>::kMax;
}

// The object at index 1 as a T, or a "bad self" error.
template <typename T>
T& SelfAs(lua_State* L, const CallContext& ctx, LuaHolder*& holder)
{
    void* object = ToObject(L, 1, TypeTag<T>(), &holder);
    if (!object)
        SelfError(L, ctx);
    return *static_cast<T*>(object);
}

// A member function of T (or of a base of T) called on the object at index 1.
template <typename T, typename F>
struct MemberInvoker
{
    template <typename... P>
    static int Run(lua_State* L, const BoundCallableOf<F>& bound, TypeList<P...>)
    {
        using R = typename MemberSignature<F>::Result;
        return Protected(L, [&]() -> int {
            LuaHolder* holder = nullptr;
            T& self = SelfAs<T>(L, bound.ctx, holder);
            const int results = InvokeWith<R, P...>(L, bound.ctx, 2, holder, [&](auto&&... args) -> decltype(auto) {
                return (self.*(bound.f))(std::forward<decltype(args)>(args)...);
            });
            return bound.yields ? lua_yield(L, 0) : results;
        });
    }
    static int Invoke(lua_State* L, const BoundCallable& base)
    {
        const auto& bound = static_cast<const BoundCallableOf<F>&>(base);
        return Run(L, bound, typename MemberSignature<F>::Params());
    }
};

// A free function whose first parameter is the object (T& or T*), called as a method.
template <typename T, typename F>
struct SelfFunctionInvoker
{
    template <typename S, typename... P>
    static int Run(lua_State* L, const BoundCallableOf<F>& bound, TypeList<S, P...>)
    {
        using R = typename FreeSignature<F>::Result;
        return Protected(L, [&]() -> int {
            LuaHolder* holder = nullptr;
            T& self = SelfAs<T>(L, bound.ctx, holder);
            const int results = InvokeWith<R, P...>(L, bound.ctx, 2, holder, [&](auto&&... args) -> decltype(auto) {
                if constexpr (std::is_pointer_v<S>)
                    return bound.f(&self, std::forward<decltype(args)>(args)...);
                else
                    return bound.f(self, std::forward<decltype(args)>(args)...);
            });
            return bound.yields ? lua_yield(L, 0) : results;
        });
    }
    static int Invoke(lua_State* L, const BoundCallable& base)
    {
        const auto& bound = static_cast<const BoundCallableOf<F>&>(base);
        return Run(L, bound, typename FreeSignature<F>::Params());
    }
};

// A free function; `first` is the Lua index of its first argument (2 for a constructor called
// on its class table).
template <typename F, int First>
struct FunctionInvoker
{
    template <typename... P>
    static int Run(lua_State* L, const BoundCallableOf<F>& bound, TypeList<P...>)
    {
        using R = typename FreeSignature<F>::Result;
        return Protected(L, [&]() -> int {
            const int results = InvokeWith<R, P...>(L, bound.ctx, First, nullptr, [&](auto&&... args) -> decltype(auto) {
                return bound.f(std::forward<decltype(args)>(args)...);
            });
            return bound.yields ? lua_yield(L, 0) : results;
        });
    }
    static int Invoke(lua_State* L, const BoundCallable& base)
    {
        const auto& bound = static_cast<const BoundCallableOf<F>&>(base);
        return Run(L, bound, typename FreeSignature<F>::Params());
    }
};

} // namespace LuaBind
