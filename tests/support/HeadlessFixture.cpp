#include "support/HeadlessFixture.hpp"

#include "platform/Log.hpp"

namespace testsupport {

void HeadlessFixture::SetUp()
{
    m_Backend = &platform::headless::InstallHeadless();
    System().SetExecutableFolder(m_Folder.Path());
    System().SetVirtualCurrentFolder(true);
    platform::Log::SetFolder("");
}

void HeadlessFixture::TearDown()
{
    platform::Log::Close();
    platform::Log::SetFolder("");
    platform::Uninstall();
    m_Backend = nullptr;
}

} // namespace testsupport
