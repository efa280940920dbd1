/*
 * Installs a headless backend whose executable folder is the sandbox's temporary folder, and
 * clears the log folder; the destructor closes the log before uninstalling the backend.
 */
#include "common/HeadlessSandbox.hpp"

#include "platform/Log.hpp"

namespace toolkit {

HeadlessSandbox::HeadlessSandbox()
{
    m_Backend = &platform::headless::InstallHeadless();
    m_Backend->HeadlessSystemPart().SetExecutableFolder(m_Folder.Path());
    m_Backend->HeadlessSystemPart().SetVirtualCurrentFolder(true);
    platform::Log::SetFolder("");
}

HeadlessSandbox::~HeadlessSandbox()
{
    platform::Log::Close();
    platform::Log::SetFolder("");
    platform::Uninstall();
}

} // namespace toolkit
