// A fresh headless backend installed for one test or tool run, with its executable folder in a
// new temporary folder, so the saves and the log a run writes never touch the build tree.
// Uninstalls the backend and removes the folder when it goes; it starts no game.
#pragma once

#include "common/TempFolder.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace toolkit {

class HeadlessSandbox
{
public:
    HeadlessSandbox();
    ~HeadlessSandbox();
    HeadlessSandbox(const HeadlessSandbox&) = delete;
    HeadlessSandbox& operator=(const HeadlessSandbox&) = delete;

    platform::headless::HeadlessBackend& Backend() { return *m_Backend; }
    const TempFolder& Folder() const { return m_Folder; }

private:
    TempFolder m_Folder;
    platform::headless::HeadlessBackend* m_Backend = nullptr;
};

} // namespace toolkit
