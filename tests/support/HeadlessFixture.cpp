/*
 * Creates the fixture's sandbox before each test and destroys it after the test.
 */
#include "support/HeadlessFixture.hpp"

namespace testsupport {

void HeadlessFixture::SetUp() { m_Sandbox.emplace(); }

void HeadlessFixture::TearDown() { m_Sandbox.reset(); }

} // namespace testsupport
