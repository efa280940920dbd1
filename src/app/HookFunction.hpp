// A function a higher layer fills in (a hook or a link). It compares by presence only: a function
// has no value to compare, and what a reset must restore is whether a hook is set.
#pragma once

#include <functional>

template <typename Signature>
class HookFunction : public std::function<Signature>
{
public:
    using std::function<Signature>::function;
    using std::function<Signature>::operator=;

    friend bool operator==(const HookFunction& a, const HookFunction& b)
    {
        return static_cast<bool>(a) == static_cast<bool>(b);
    }
};
