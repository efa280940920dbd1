// The global list of running loaders. Loaders are added by whoever starts one (the font sheet's
// background load); the frame step steps each once per frame and drops those that finished.
#pragma once

#include "brimel/resource/IAsyncLoader.hpp"

#include <memory>
#include <vector>

namespace Brimel::Resource {

// Part of the engine's state (EngineState.hpp).
extern std::vector<std::shared_ptr<IAsyncLoader>>& g_AsyncLoaderList;

void AddAsyncLoader(std::shared_ptr<IAsyncLoader> loader);
// Step, then Status, for every loader in order; a loader whose status is not 1 is removed at
// once and the walk goes on with the one that moved into its place.
void StepAsyncLoaders();

} // namespace Brimel::Resource
