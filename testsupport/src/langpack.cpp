/*
 * Path of the test language library, under testdata/langpack in the library folder's parent.
 */
#include "testsupport/langpack.h"

#include "testsupport/tempdir.h"

namespace testsupport {

std::filesystem::path LangpackPath() {
    return LibraryDir().parent_path() / "testdata" / "langpack" / "liblangpack.so";
}

}  // namespace testsupport
