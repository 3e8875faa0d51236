// The in-memory document: everything a package holds, loaded whole on open
// and written whole on save. Interface objects are made on demand and share
// ownership of the nodes they show, so an object stays valid after its node
// has left the document.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devector.h"
#include "vqdlib/types.h"

namespace vqd {

namespace store {
class CarriedFile;
}
// A file kept in the package (on disk, see store/carried.h); shared by
// copies, never changed.
using Bytes = std::shared_ptr<const store::CarriedFile>;
using OptionalText = std::optional<std::u16string>;

struct PdfSource {
    std::u16string name;
    LONG pageCount = 0;
    Bytes bytes;
};

struct ContentRef {
    std::shared_ptr<PdfSource> source;
    USHORT page = 0;
    double angle = 0;
    LONG flag = 0;
};
using ContentList = std::vector<std::shared_ptr<ContentRef>>;

struct Page {
    ULONG id = 0;
    MAILPAGETYPE kind = MAILPAGETYPE_UNASSIGNED;
    ContentList contents;
    // Not stored in the file; most pages have none, so it takes no room in
    // the page (copies of a page share it).
    std::shared_ptr<const PAGEIMPORTPARAM> importParam;
};

using PageList = Devector<std::shared_ptr<Page>>;

struct Mail {
    PageList pages;
    // Where the last search for a page by id ended; the next one looks next
    // to it first, so that a caller walking the pages finds each at once.
    std::size_t searchFrom = 0;
};

struct CsvItem {
    std::u16string name;
    LONG encoding = 0;
    Bytes bytes;
};

struct FormImage {
    ULONG id = 0;
    REGIONTYPE region = REGIONTYPE_OTHER;
    DBLRECT cut{};
    PASTINGTYPE pasting = PASTINGTYPE_NONE;
    POINT_2D offset{};
    DBLRECT paste{};
    ContentList refs;
};

struct Font {
    OptionalText face;
    double size = 0;
    PKGCOLOR color{};
    SHORT bold = 0;
    SHORT italic = 0;
    SHORT underline = 0;
};

struct GraphicsObject {
    ULONG id = 0;
    LONG kind = 0;
    ULONG auxiliary = 0;
    REGIONTYPE region = REGIONTYPE_OTHER;
    PKGMATRIX matrix{1, 0, 0, 1, 0, 0};
    double penWidth = 0;
    PKGCOLOR pen{};
    LONG lineStyle = 0;
    DBLRECT rect{};
    PKGCOLOR fill{};
    OptionalText text;
    OptionalText prefix;
    OptionalText suffix;
    LONG direction = 1;
    LONG horizontal = 0;
    LONG vertical = 0;
    Font font;
};

struct GraphicsCollection {
    std::vector<std::shared_ptr<GraphicsObject>> objects;
};

struct Settings {
    PAPERSIZE envelopePaper{PAPERSIZETYPE_ENVELOPE_233X296, 233 / 25.4 * 96, 296 / 25.4 * 96};
    PAPERSIZE enclosurePaper{PAPERSIZETYPE_A4, 210 / 25.4 * 96, 297 / 25.4 * 96};
    INPUTTRAY envelopeTray = INPUTTRAY_AUTO;
    INPUTTRAY enclosureTray = INPUTTRAY_AUTO;
    MEDIATYPE media = MEDIATYPE_0;
    DUPLEXTYPE duplex = DUPLEXTYPE_NONE;
    DOCPATTERNTYPE docPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    VARIABLEPATTERNTYPE variablePattern = VARIABLEPATTERNTYPE_NONE;
    ORIENTATION orientation = ORIENTATION_PORTRAIT;
    PERFORATION perforation = PERFORATION_0;
};

// The most mails a document holds (a file claiming more is damaged).
constexpr LONG kMaxMails = 1 << 20;

struct Document {
    Settings settings;
    Devector<std::shared_ptr<Mail>> mails;
    std::map<LONG, INPUTTRAY> trays;  // enclosure page number -> tray
    std::vector<std::shared_ptr<PdfSource>> sources;
    std::shared_ptr<CsvItem> csv;
    OptionalText addressLink;  // name of the linked CSV item
    std::vector<std::shared_ptr<FormImage>> formImages;
    GraphicsCollection front;
    GraphicsCollection back;
    ULONG lastId = 0;  // the last id given to a page, form image or graphics object

    // A new id; 0 when the id space is used up.
    ULONG NewId() { return lastId == 0xFFFFFFFFu ? 0 : ++lastId; }
};

}  // namespace vqd

namespace vqd {

// Takes the element at from out and puts it back at to (both in range).
template <typename List>
void MoveItem(List& items, std::size_t from, std::size_t to) {
    auto item = std::move(items[from]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
}

}  // namespace vqd
