// The step queue loader over a user data record (the font sheet loader keeps its file bytes in
// it). Steps run on the main thread from the frame step; the pending handle is whatever platform
// handle the loader waits for (platform::CheckHandleASyncLoad answers for it).
#pragma once

#include "brimel/resource/IAsyncLoader.hpp"
#include "platform/AsyncLoad.hpp"

#include <deque>
#include <functional>
#include <memory>

namespace Brimel::Resource {

template <typename UserData>
class AsyncLoader final : public IAsyncLoader
{
public:
    using StepFunction = std::function<eAsyncLoadReturnCode(int handle, UserData& data)>;

    // A shared loader waiting for pendingHandle before its first step.
    static std::shared_ptr<AsyncLoader> CreateAsyncLoader(int pendingHandle)
    {
        return std::shared_ptr<AsyncLoader>(new AsyncLoader(pendingHandle));
    }

    // Appends a step; ignored once the loader has finished or failed.
    void AddStep(StepFunction step)
    {
        if (m_PendingHandle != -1)
            m_Steps.push_back(std::move(step));
    }

    void SetCompletionFunction(std::function<void()> function) override { m_Completion = std::move(function); }
    std::function<void()> GetCompletionFunction() const override { return m_Completion; }

    void Step() override
    {
        if (m_PendingHandle == -1)
            return;
        if (m_Waiting) {
            const int state = platform::CheckHandleASyncLoad(m_PendingHandle);
            if (state == 1)
                return;
            if (state != 0) {
                m_Ok = false;
                m_PendingHandle = -1;
                m_Steps.clear();
                return;
            }
        }
        while (!m_Steps.empty()) {
            const eAsyncLoadReturnCode code = m_Steps.front()(m_PendingHandle, m_Data);
            if (code == eAsyncLoadReturnCode::Again) {
                m_Waiting = false;
                return;
            }
            m_Steps.pop_front();
            if (code == eAsyncLoadReturnCode::Wait) {
                m_Waiting = true;
                return;
            }
        }
        if (m_PendingHandle != -1) {
            m_Ok = true;
            m_PendingHandle = -1;
            if (m_Completion)
                m_Completion();
        }
    }

    int Status() const override
    {
        if (!m_Steps.empty())
            return 1;
        // A loader with no steps yet that is still waiting for its handle has not finished.
        if (m_PendingHandle != -1)
            return 1;
        return m_Ok ? 0 : -1;
    }

    int PendingHandle() const { return m_PendingHandle; }
    UserData& Data() { return m_Data; }

private:
    explicit AsyncLoader(int pendingHandle)
        : m_PendingHandle(pendingHandle)
    {
    }

    int m_PendingHandle = -1;
    std::deque<StepFunction> m_Steps;
    bool m_Ok = false;
    UserData m_Data {};
    bool m_Waiting = true;
    std::function<void()> m_Completion;
};

} // namespace Brimel::Resource
