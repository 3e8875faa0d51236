// A package whose form images are halves pages (left red, right blue), so
// that the pixels show where a piece went and whether it was turned, and the
// envelope image records that paste them; shared by the envelope image
// tests.
#pragma once

#include <initializer_list>
#include <string>

#include "package/package_fixture.h"
#include "piececore/envimage.h"
#include "testsupport/tempdir.h"

namespace piececore_test {

// The form image: 192 x 96 PIXEL96, cut whole and pasted at 100 x 50.
inline constexpr DBLRECT kWholeCut{0, 0, 192, 96};
inline constexpr DBLRECT kPasted{-999, -999, 100, 50};

double MmTo96(double mm);

class EnvImageFixture : public PackageTest {
protected:
    void SetUp() override;

    // Gives each region a form image of a halves page.
    void AddFormImages(std::initializer_list<REGIONTYPE> regions);

    // A record of a piece cut whole and pasted at 100 x 50, saved into the
    // test's folder.
    COMPOSEENVIMAGEATTRIBUTE Record(REGIONTYPE region,
                                    PAPERSIZETYPE paper = PAPERSIZETYPE_ENVELOPE_233X296,
                                    ORIENTATION orientation = ORIENTATION_PORTRAIT) const;

    testsupport::TempDir m_dir;
    std::u16string m_folder;
};

}  // namespace piececore_test
