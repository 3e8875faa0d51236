// What the layout tests share: a page compared with its golden image, and a
// page picture held in memory.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "drawtest.h"
#include "gdi/blit.h"
#include "testsupport/golden.h"
#include "views/pagepicture.h"

namespace layouttest {

// Empty when the page matches the golden image "<name>-<dpi>.png".
inline std::string CompareWithGolden(const drawtest::Page& page, const std::string& name) {
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    if (folder == nullptr) return "TOLVANE_GOLDEN_DIR is not set";
    const testsupport::Picture picture{&page.dib().Word(0, 0), page.width(), page.height(),
                                       page.width()};
    return testsupport::CompareWithGolden(
        picture, std::string(folder) + "/" + name + "-" + std::to_string(GetDisplayDpi()) + ".png");
}

// A picture on a page of its own that records how it was asked to draw.
class MemoryPicture : public IPagePicture {
public:
    struct DrawCall {
        RECT destination;
        bool stretch;
        bool rotate180;
        RECT source;
    };

    MemoryPicture(int width, int height) : page(width, height) {}
    bool IsReady() const override { return ready; }
    bool IsStretched() const override { return stretched; }
    SIZE GetSize() const override { return {page.width(), page.height()}; }
    void Draw(HDC target, const RECT& destination, bool stretch, bool rotate180,
              const RECT& source) override {
        calls.push_back({destination, stretch, rotate180, source});
        const int width = source.right > source.left ? source.right - source.left : page.width();
        const int height = source.bottom > source.top ? source.bottom - source.top : page.height();
        StretchBlt(target, destination.left, destination.top, destination.right - destination.left,
                   destination.bottom - destination.top, page.dc(), source.left, source.top, width,
                   height, SRCCOPY);
    }

    drawtest::Page page;
    bool ready = true;
    bool stretched = false;
    std::vector<DrawCall> calls;
};

}  // namespace layouttest
