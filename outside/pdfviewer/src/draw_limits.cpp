/*
 * Checks what one page may ask of the drawing: CheckPageSize and CheckPictureSize raise a TooLarge
 * Failure when a size is outside DrawLimits, and RaiseOverBudget raises one for a page over its
 * memory budget. PagePictures opens the file with fopen when it is constructed, but reads the
 * structure with qpdf only when CheckPage is first called. It keeps each page's measured cost so
 * that the page's content is read once, then checks the largest tiling cell at the scale the page
 * is drawn at.
 */
#include "draw_limits.h"

#include "content_cost.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "errors.h"

namespace pdfviewer {
namespace {

// Integer division rounds down: 536870912 gives "512 MB" and 524288000 gives "500 MB".
std::string Mb(long long bytes) {
    return std::to_string(bytes / (1024LL * 1024)) + " MB";
}

}  // namespace

void CheckPageSize(int number, PageBox box) {
    // NaN and infinity fail isfinite, and a zero or negative side fails too, so a 0 x 792 box is
    // refused.
    const auto fits = [](double side) {
        return std::isfinite(side) && side > 0 && side <= DrawLimits::kMaxPageSide;
    };
    if (!fits(box.width) || !fits(box.height)) {
        Raise(ErrorCode::TooLarge,
              "Page " + std::to_string(number) + " measures " + std::to_string(box.width) + " x " +
                  std::to_string(box.height) + " points; a page may measure at most " +
                  std::to_string(static_cast<int>(DrawLimits::kMaxPageSide)) +
                  " points a side. The page is not drawn.");
    }
}

void CheckPictureSize(int number, double width, double height, const char* what) {
    // The product is taken in double, so it cannot overflow. A NaN side makes every comparison
    // false, so the picture is refused. For example, 10000 x 10000 x 4 = 400000000 fits, but 32767
    // x 32767 passes both side checks and still fails on bytes.
    const bool fits = width <= DrawLimits::kMaxPictureSide &&
                      height <= DrawLimits::kMaxPictureSide &&
                      width * height * 4 <= static_cast<double>(DrawLimits::kMaxPictureBytes);
    if (!fits) {
        Raise(ErrorCode::TooLarge, "Page " + std::to_string(number) + " shows " + what + " of " +
                                       std::to_string(static_cast<long long>(width)) + " x " +
                                       std::to_string(static_cast<long long>(height)) +
                                       " pixels; a picture may have at most " +
                                       std::to_string(DrawLimits::kMaxPictureSide) +
                                       " pixels a side and " + Mb(DrawLimits::kMaxPictureBytes) +
                                       ". The page is not drawn.");
    }
}

void RaiseOverBudget(int number) {
    Raise(ErrorCode::TooLarge, "Page " + std::to_string(number) + " needs more than " +
                                   Mb(DrawLimits::kPageBudgetBytes) +
                                   " to draw: it has too many drawing operations or pictures; "
                                   "a page may take at most " +
                                   Mb(DrawLimits::kPageBudgetBytes) + ". The page is not drawn.");
}

struct PagePictures::Pages {
    QPDF file;
    std::vector<QPDFPageObjectHelper> pages;
    // The cost of each page read so far.
    std::vector<std::optional<PageCost>> costs;
};

PagePictures::PagePictures(const std::string& path, std::optional<std::string> password)
    : m_path(path), m_password(std::move(password)), m_file(std::fopen(path.c_str(), "rb")) {}

void PagePictures::ReadPages() {
    // Set first, so a read that fails is never retried: m_pages stays null and the pages are left
    // unchecked.
    m_read = true;
    // Clearing m_file keeps the destructor from closing a file the reader now owns. A failed fopen
    // at construction leaves nothing to read.
    std::FILE* file = std::exchange(m_file, nullptr);
    if (file == nullptr) return;
    try {
        auto pages = std::make_unique<Pages>();
        pages->file.setSuppressWarnings(true);
        // The reader takes the file and closes it.
        pages->file.processFile(m_path.c_str(), file, true,
                                m_password ? m_password->c_str() : nullptr);
        pages->pages = QPDFPageDocumentHelper(pages->file).getAllPages();
        // One slot per page, empty until CheckPage measures that page.
        pages->costs.assign(pages->pages.size(), std::nullopt);
        // Set only after every step has succeeded, so a throw partway through leaves no half-read
        // pages.
        m_pages = std::move(pages);
    } catch (const std::exception&) {
        m_pages.reset();
    }
}

PagePictures::~PagePictures() {
    if (m_file != nullptr) std::fclose(m_file);
}

void PagePictures::CheckPage(int number, double pixelsPerPoint) {
    if (!m_read) ReadPages();
    // A number the structure does not have is not checked here. The reader that draws the page
    // decides about it.
    if (!m_pages || number < 1 || static_cast<std::size_t>(number) > m_pages->pages.size()) {
        return;
    }
    std::optional<PageCost>& cost = m_pages->costs[static_cast<std::size_t>(number - 1)];
    if (!cost) {
        try {
            cost = MeasurePage(
                number, m_pages->pages[static_cast<std::size_t>(number - 1)].getObjectHandle());
        } catch (const Failure&) {
            throw;
        } catch (const std::exception&) {
            // A part of the structure that cannot be read is left to the reader.
            cost = PageCost{};
        }
    }
    // A tiling pattern's cell is drawn as a picture at the drawing's scale.
    const double cell = std::ceil(cost->largestCell * pixelsPerPoint);
    CheckPictureSize(number, cell, cell, "a pattern cell");
}

}  // namespace pdfviewer
