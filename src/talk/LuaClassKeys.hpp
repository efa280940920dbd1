// The fields of a bound class's metatable that only the binding reads (scripts never see the
// metatable). Names only.
#pragma once

namespace LuaBind {

inline constexpr const char* kTagField = ".tag";         // light userdata: the class's type tag
inline constexpr const char* kBaseField = ".base";       // the declared base's metatable
inline constexpr const char* kUpcastField = ".upcast";   // light userdata: the Upcast to the base
inline constexpr const char* kMethodsField = ".methods"; // name -> trampoline
inline constexpr const char* kOverloadsField = ".overloads"; // name -> array of bound callables
inline constexpr const char* kGettersField = ".getters"; // name -> bound callable
inline constexpr const char* kSettersField = ".setters"; // name -> bound callable

} // namespace LuaBind
