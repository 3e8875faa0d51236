/*
 * Sets up the envelope image fixture. SetUp runs the package setup, points printing at the test's
 * directory without CUPS and keeps that directory as a system path. AddFormImages gives each
 * listed region the same halves source, and Record builds a paste record that saves into the kept
 * folder.
 */
#include "printing/envimage_fixture.h"

#include "drawing/page_fixture.h"
#include "platform_env.h"
#include "testsupport/printer_env.h"

namespace piececore_test {

// There are 25.4 mm and 96 pixels to the inch, so 25.4 mm gives 96 and 116.5 mm gives about 440.3.
double MmTo96(double mm) {
    return mm / 25.4 * 96;
}

void EnvImageFixture::SetUp() {
    ASSERT_NO_FATAL_FAILURE(PackageTest::SetUp());
    printertest::UseNoCups(m_dir.path());
    m_folder = SystemPath(m_dir.path());
}

void EnvImageFixture::AddFormImages(std::initializer_list<REGIONTYPE> regions) {
    const IPdfSourcePtr source = AddHalvesSource(m_dir.path(), u"pdf_form", 144, 72);
    for (REGIONTYPE region : regions) AddFormImage(region, source);
}

COMPOSEENVIMAGEATTRIBUTE EnvImageFixture::Record(REGIONTYPE region, PAPERSIZETYPE paper,
                                                 ORIENTATION orientation) const {
    COMPOSEENVIMAGEATTRIBUTE record{};
    record.orientation = orientation;
    record.region = region;
    record.cutRect = kWholeCut;
    // The pointer refers to m_folder, so a record is only valid while the fixture lives and that
    // string is left unchanged.
    record.saveFolder = m_folder.c_str();
    record.pasteRect = kPasted;
    record.paperSize = paper;
    return record;
}

}  // namespace piececore_test
