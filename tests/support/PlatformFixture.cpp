/*
 * Each test gets a new sandbox in SetUp, which TearDown destroys again.
 */
#include "support/PlatformFixture.hpp"

namespace testsupport {

void PlatformFixture::SetUp() { m_Sandbox.emplace(); }

void PlatformFixture::TearDown() { m_Sandbox.reset(); }

} // namespace testsupport
