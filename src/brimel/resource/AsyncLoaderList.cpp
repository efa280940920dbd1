#include "brimel/resource/AsyncLoaderList.hpp"

namespace Brimel::Resource {

void AddAsyncLoader(std::shared_ptr<IAsyncLoader> loader)
{
    if (loader)
        g_AsyncLoaderList.push_back(std::move(loader));
}

void StepAsyncLoaders()
{
    for (std::size_t i = 0; i < g_AsyncLoaderList.size();) {
        // Held here so a loader that finishes lives until its own step has returned.
        const std::shared_ptr<IAsyncLoader> loader = g_AsyncLoaderList[i];
        loader->Step();
        if (loader->Status() == 1)
            ++i;
        else
            g_AsyncLoaderList.erase(g_AsyncLoaderList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace Brimel::Resource
