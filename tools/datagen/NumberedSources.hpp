// The generator steps that turn a folder of per-stage sources ("W_S.<extension>" in the data
// sources) into files of the staging folder, one compile call per source in name order. A badly
// named source or one that does not compile fails the step with its reason; every other file of
// the folder (the README) is left alone.
#pragma once

#include <functional>
#include <string>

namespace datagen {

class Generator;

// Compiles `source` (a path) into the staging folder for stage name `stem`; false with `error`.
using SourceCompiler = std::function<bool(const std::string& source, const std::string& stem, std::string& error)>;

// `what` names a source in messages ("stage source", "replay script").
bool CompileNumberedSources(const Generator& g, const std::string& folder, const std::string& extension,
                            const std::string& what, const SourceCompiler& compile);

} // namespace datagen
