// The display resolution of a test run: 96 dpi, or the one that
// DOCUMENT_TEST_DISPLAY_DPI names, given to the drawing layer before any test
// asks the platform for it (the platform takes it once per process).
#include <gtest/gtest.h>

#include <cstdlib>

#include "gdi/desktop.h"

namespace {

class DisplayResolutionAtStart : public testing::Environment {
public:
    void SetUp() override {
        const char* value = std::getenv("DOCUMENT_TEST_DISPLAY_DPI");
        if (value != nullptr && std::atoi(value) > 0) gdi::SetDisplayResolution(std::atoi(value));
    }
};

[[maybe_unused]] testing::Environment* const kDisplayResolutionAtStart =
    testing::AddGlobalTestEnvironment(new DisplayResolutionAtStart);

}  // namespace
