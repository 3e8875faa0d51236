#include "job_printing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/cairo.h"
#include "gdi/printdc.h"

namespace spooler_test {

DevMode::DevMode(const WCHAR* printer) {
    const LONG size = DocumentPropertiesW(nullptr, nullptr, printer, nullptr, nullptr, 0);
    EXPECT_GT(size, 0);
    m_storage.resize(static_cast<std::size_t>(std::max(size, LONG{0})) / 8 + 1);
    EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, printer, get(), nullptr, DM_OUT_BUFFER), IDOK);
}

int PrintJob(const WCHAR* printer, const std::u16string& document, std::vector<JobPage>& pages,
             const std::function<void(HDC)>& extra) {
    HDC dc = CreateDCW(nullptr, printer, nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), document.c_str(), nullptr, nullptr, 0};
    int result = StartDocW(dc, &info);
    if (result > 0) {
        for (auto& page : pages) {
            EXPECT_EQ(ResetDCW(dc, page.devMode.get()), dc);
            EXPECT_GT(StartPage(dc), 0);
            {
                const gdi::CairoAccess cr = gdi::CairoOf(dc);
                cairo_select_font_face(cr.get(), "sans", CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(cr.get(), GetDeviceCaps(dc, LOGPIXELSY) / 6.0);
                cairo_move_to(cr.get(), GetDeviceCaps(dc, HORZRES) * 0.6,
                              GetDeviceCaps(dc, VERTRES) * 0.9);
                cairo_show_text(cr.get(), page.text.c_str());
            }
            if (extra) extra(dc);
            EXPECT_GT(EndPage(dc), 0);
        }
        result = EndDoc(dc);
    }
    EXPECT_TRUE(DeleteDC(dc));
    return result;
}

}  // namespace spooler_test
