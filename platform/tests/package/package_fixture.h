// A test with the platform started and a new package made; the package is
// closed, the PDF cache emptied and failure points disarmed afterwards.
#pragma once

#include <gtest/gtest.h>

#include "piececore/package.h"

namespace piececore_test {

class PackageTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PackageHandle m_handle = nullptr;
};

}  // namespace piececore_test
