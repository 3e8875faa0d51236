#include "draw_limits.h"

// qpdf without its old pointer type.
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "errors.h"

namespace pdfviewer {
namespace {

// A picture's width or height as the reader takes it: a number, 0 when
// it is missing or not a number.
double Side(QPDFObjectHandle dictionary, const char* key) {
    QPDFObjectHandle value = dictionary.getKey(key);
    return value.isNumber() ? value.getNumericValue() : 0;
}

// Raises a Failure when a picture (an image stream) is too large to draw.
void CheckPicture(int page, QPDFObjectHandle picture) {
    if (!picture.isStream()) return;
    QPDFObjectHandle dictionary = picture.getDict();
    const double width = Side(dictionary, "/Width");
    const double height = Side(dictionary, "/Height");
    const bool fits = width <= DrawLimits::kMaxPictureSide &&
                      height <= DrawLimits::kMaxPictureSide &&
                      width * height * 4 <= static_cast<double>(DrawLimits::kMaxPictureBytes);
    if (!fits) {
        Raise(ErrorCode::TooLarge,
              "Page " + std::to_string(page) + " shows a picture of " +
                  std::to_string(static_cast<long long>(width)) + " x " +
                  std::to_string(static_cast<long long>(height)) +
                  " pixels; a picture may have at most " +
                  std::to_string(DrawLimits::kMaxPictureSide) + " pixels a side and " +
                  std::to_string(DrawLimits::kMaxPictureBytes / (1024LL * 1024)) +
                  " MB. The page is not drawn.");
    }
    // The masks of a picture are pictures drawn with it.
    CheckPicture(page, dictionary.getKey("/SMask"));
    CheckPicture(page, dictionary.getKey("/Mask"));
}

// The pictures placed by a page or a form, and by the forms they place.
void CheckPlaced(int page, const QPDFObjectHandle& pageOrForm) {
    QPDFPageObjectHelper(pageOrForm)
        .forEachImage(true, [page](QPDFObjectHandle& picture, QPDFObjectHandle&,
                                   const std::string&) { CheckPicture(page, picture); });
}

// The forms that show an annotation: its normal look, or one per state.
void CheckAnnotations(int page, QPDFPageObjectHelper& helper) {
    for (QPDFAnnotationObjectHelper& annotation : helper.getAnnotations()) {
        QPDFObjectHandle look = annotation.getAppearanceDictionary().getKey("/N");
        if (look.isStream()) {
            CheckPlaced(page, look);
        } else if (look.isDictionary()) {
            for (auto& [state, form] : look.ditems()) {
                if (form.isStream()) CheckPlaced(page, form);
            }
        }
    }
}

}  // namespace

void CheckPageSize(int number, PageBox box) {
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

struct PagePictures::Pages {
    QPDF file;
    std::vector<QPDFPageObjectHelper> pages;
    std::vector<bool> checked;
};

PagePictures::PagePictures(const std::string& path, std::optional<std::string> password)
    : m_path(path), m_password(std::move(password)), m_file(std::fopen(path.c_str(), "rb")) {}

void PagePictures::ReadPages() {
    m_read = true;
    std::FILE* file = std::exchange(m_file, nullptr);
    if (file == nullptr) return;
    try {
        auto pages = std::make_unique<Pages>();
        pages->file.setSuppressWarnings(true);
        // The reader takes the file and closes it.
        pages->file.processFile(m_path.c_str(), file, true,
                                m_password ? m_password->c_str() : nullptr);
        pages->pages = QPDFPageDocumentHelper(pages->file).getAllPages();
        pages->checked.assign(pages->pages.size(), false);
        m_pages = std::move(pages);
    } catch (const std::exception&) {
        m_pages.reset();
    }
}

PagePictures::~PagePictures() {
    if (m_file != nullptr) std::fclose(m_file);
}

void PagePictures::CheckPage(int number) {
    if (!m_read) ReadPages();
    if (!m_pages || number < 1 || static_cast<std::size_t>(number) > m_pages->pages.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(number - 1);
    if (m_pages->checked[index]) return;
    try {
        QPDFPageObjectHelper& page = m_pages->pages[index];
        CheckPlaced(number, page.getObjectHandle());
        CheckAnnotations(number, page);
    } catch (const Failure&) {
        throw;
    } catch (const std::exception&) {
        // A part of the structure that cannot be read is left to the reader.
    }
    m_pages->checked[index] = true;
}

}  // namespace pdfviewer
