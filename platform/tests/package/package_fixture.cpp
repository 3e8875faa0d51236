/*
 * Starts the platform and makes a new package before each test, then disarms failure points,
 * empties the open-PDF cache and closes the package afterwards; both ends take any pending error
 * pair so none carries across tests.
 */
#include "package/package_fixture.h"

#include "pdf/pdfcache.h"
#include "platform_env.h"

using namespace piececore;

namespace piececore_test {

void PackageTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StartPlatform());
    m_handle = CreatePackage();
    ASSERT_NE(m_handle, nullptr);
    TakeError();
}

void PackageTest::TearDown() {
    InjectFailure(nullptr, 0);
    ClearOpenPdfCache();
    EXPECT_TRUE(ClosePackage(m_handle));
    TakeError();
}

}  // namespace piececore_test
