// A loading job that needs several platform operations in a row: the frame step calls Step once
// per frame until Status leaves 1. Implemented by AsyncLoader.
#pragma once

#include <functional>

namespace Brimel::Resource {

// What a loader step tells the loader.
enum class eAsyncLoadReturnCode : int
{
    Next = 0,  // done: run the next step now
    Again = 1, // not yet: call this step again next frame without waiting
    Wait = 2,  // done: stop for this frame and wait for the pending handle before the next step
};

class IAsyncLoader
{
public:
    virtual ~IAsyncLoader() = default;
    virtual void SetCompletionFunction(std::function<void()> function) = 0;
    virtual std::function<void()> GetCompletionFunction() const = 0;
    virtual void Step() = 0;
    // 1 loading, 0 done, -1 failed.
    virtual int Status() const = 0;
};

} // namespace Brimel::Resource
