// The document's texts come from the current language library, as in the
// application.
#include <gtest/gtest.h>

#include "document/appresources.h"
#include "langres/langres.h"

namespace {

class StringsFromLibrary final : public ::testing::Environment {
public:
    void SetUp() override { fennoc::SetStringLoader(&langres::String); }
    void TearDown() override { fennoc::SetStringLoader(nullptr); }
};

[[maybe_unused]] const auto* const kStrings =
    ::testing::AddGlobalTestEnvironment(new StringsFromLibrary);

}  // namespace
