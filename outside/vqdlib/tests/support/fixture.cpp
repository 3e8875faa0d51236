/*
 * Builds a sample document through the package's COM interfaces and turns any document into a text
 * dump, so tests can compare a document before a save with the one read back, even in another
 * process. BuildSample fills settings, PDF sources, mails, an address CSV, form images and
 * graphics. Dump reads the same areas back in a fixed order (settings, files, mails, form images)
 * into one string. It saves each stored file to a scratch folder, so the copies held inside the
 * package are compared byte for byte. The exported progress entry points and the tests share one
 * static ProgressLog: each call is recorded, and a chosen call asks the operation to stop.
 * TempFilesNextTo lists the temporary files that a save of a target may leave beside it.
 */
#include "fixture.h"

#include <sstream>

#include "com/runtime.h"
#include "win32/text.h"

extern "C" {
// Stand-ins for the package host's progress entry points.
__attribute__((visibility("default"))) ULONG _OpenProgress(double percent) {
    // The same static log the tests read and reset through Progress(), so calls accumulate until a
    // test assigns it {}.
    auto& log = vqdtest::Progress();
    log.open.push_back(percent);
    // Returns 1 (stop) only on the call whose zero-based index equals stopAtOpenCall; with
    // stopAtOpenCall = 2 the third call stops, and the test expects the open to fail with E_ABORT.
    return static_cast<int>(log.open.size()) - 1 == log.stopAtOpenCall ? 1 : 0;
}
__attribute__((visibility("default"))) ULONG _SaveProgress(double percent) {
    auto& log = vqdtest::Progress();
    // Same rule for saves: with stopAtSaveCall = 3 the fourth progress call returns 1.
    log.save.push_back(percent);
    return static_cast<int>(log.save.size()) - 1 == log.stopAtSaveCall ? 1 : 0;
}
}

namespace vqdtest {
namespace {

// ASSERT_EQ in a void helper only ends Ok itself: the failure is recorded, but the caller keeps
// running with whatever the call left behind.
void Ok(HRESULT hr) {
    ASSERT_EQ(hr, S_OK) << ErrorDescription();
}

std::string Text(const WCHAR* text) {
    // A null string prints unquoted as (null) and an empty one as "", so the dump tells the
    // sample's nullptr texts apart from its u"" text.
    return text == nullptr ? "(null)" : "\"" + win32::Utf16ToUtf8(text) + "\"";
}

// Takes a task-allocator string and frees it.
std::string Take(WCHAR* text) {
    // Converts before freeing, because the text is no longer usable after CoTaskMemFree.
    std::string out = Text(text);
    CoTaskMemFree(text);
    return out;
}

std::string Color(const PKGCOLOR& c) {
    std::ostringstream out;
    // The int() casts make each channel print as a number even if its member is a character-sized
    // type.
    out << int(c.alpha) << "," << int(c.red) << "," << int(c.green) << "," << int(c.blue) << ","
        << c.none;
    return out.str();
}

std::string Rect(const DBLRECT& r) {
    std::ostringstream out;
    out << r.x << "," << r.y << "," << r.width << "," << r.height;
    return out.str();
}

void MakeFile(const std::filesystem::path& path, const std::string& bytes) {
    testsupport::WriteFile(path, bytes);
}

IPdfSourcePtr AddSource(const IDocumentPtr& doc, const std::filesystem::path& folder,
                        const std::u16string& name, const std::string& bytes, LONG pages) {
    // Every source goes through the same file name, which is removed right after AddSource. Any
    // bytes the document shows later must therefore be its own copy.
    const auto file = folder / "source.pdf";
    MakeFile(file, bytes);
    IPdfSourceListPtr list;
    Ok(doc->GetPdfSources(&list));
    IPdfSourcePtr source;
    Ok(list->AddSource(name.c_str(), Wide(file).c_str(), &source));
    std::filesystem::remove(file);
    Ok(source->SetPageCount(pages));
    return source;
}

void AddRef(const IPageBasePtr& page, const IPdfSourcePtr& source, USHORT number, double angle,
            LONG flag) {
    // Page contents are reached by QueryInterface on the page, so every page kind passed here must
    // expose IPageContent.
    IPageContentPtr content;
    Ok(page.QueryInterface(content));
    IContentListPtr list;
    Ok(content->GetContents(&list));
    IContentReferencePtr ref;
    Ok(list->AddReference(source.get(), number, angle, &ref));
    Ok(ref->SetFlag(flag));
}

IPageBasePtr AddPage(const IMailPtr& mail, MAILPAGETYPE kind) {
    IPageBasePtr page;
    Ok(mail->AddPage(kind, &page));
    return page;
}

void AddGraphics(const IGraphicsCollectionPtr& collection, LONG kind, double seed,
                 const WCHAR* text, const WCHAR* prefix, const WCHAR* suffix) {
    // The seed shapes several values: the auxiliary value is seed*10 truncated (12.5 gives 125,
    // 7.25 gives 72), the matrix offsets are seed and -seed, the pen width is seed/4 and the rect
    // starts at (seed, seed+1). Each object therefore dumps differently.
    IGraphicsObjectPtr object;
    Ok(collection->AddObject(kind, &object));
    Ok(object->SetAuxiliary(static_cast<ULONG>(seed * 10)));
    Ok(object->SetRegion(REGIONTYPE_BACK));
    Ok(object->SetMatrix({1.5, 0.25, -0.25, 1.5, seed, -seed}));
    Ok(object->SetPenWidth(seed / 4));
    Ok(object->SetLineStyle(12));
    IGraphicsColorPtr pen;
    // Pen and fill each get their own color object from the collection before being attached.
    Ok(collection->NewColor(0, &pen));
    Ok(pen->SetColor({0xFF, 0x00, 0x00, 0xFF, 0}));
    Ok(object->SetPenColor(pen.get()));
    IGraphicsShapePtr shape;
    Ok(object.QueryInterface(shape));
    Ok(shape->SetRect(seed, seed + 1, 120.5, 33.25));
    IGraphicsColorPtr fill;
    Ok(collection->NewColor(0, &fill));
    Ok(fill->SetColor({0x80, 0x10, 0x20, 0x30, -1}));
    Ok(shape->SetFillColor(fill.get()));
    IGraphicsTextPtr textPart;
    Ok(object.QueryInterface(textPart));
    PKGFONT font{const_cast<WCHAR*>(u"IPAゴシック"), 14.5, {0xFF, 1, 2, 3, 0}, -1, 0, -1};
    Ok(textPart->SetFont(&font));
    Ok(textPart->SetText(text));
    Ok(textPart->SetPrefix(prefix));
    Ok(textPart->SetSuffix(suffix));
    Ok(textPart->SetWritingDirection(0));
    Ok(textPart->SetHorizontalAlignment(2));
    Ok(textPart->SetVerticalAlignment(7));
}

void DumpContents(std::ostream& out, const IContentListPtr& list) {
    LONG count = 0;
    Ok(list->GetCount(&count));
    // One indented line per reference, naming the source by its name rather than its position, so
    // a source deleted from the list still appears here.
    for (LONG i = 0; i < count; ++i) {
        IContentReferencePtr ref;
        Ok(list->GetReference(i, &ref));
        IPdfSourcePtr source;
        Ok(ref->GetSource(&source));
        WCHAR* name = nullptr;
        Ok(source->GetName(&name));
        USHORT page = 0;
        double angle = 0;
        LONG flag = 0;
        Ok(ref->GetPageNumber(&page));
        Ok(ref->GetAngle(&angle));
        Ok(ref->GetFlag(&flag));
        out << "    ref " << Take(name) << " page " << page << " angle " << angle << " flag "
            << flag << "\n";
    }
}

std::string SavedBytes(HRESULT (*save)(void*, LPCWSTR), void* object,
                       const std::filesystem::path& scratch) {
    // Round-trips through one fixed file name in scratch and deletes it, so scratch must be
    // writable and not used by two dumps at once.
    const auto file = scratch / "dump.bin";
    Ok(save(object, Wide(file).c_str()));
    std::string bytes = testsupport::ReadFile(file);
    std::filesystem::remove(file);
    return bytes;
}

void DumpSettings(std::ostream& out, const IDocumentPtr& doc) {
    ISettingsPtr s;
    Ok(doc->GetSettings(&s));
    // Zero-initialised so that each value printed is the one the getter wrote.
    PAPERSIZE envelope{}, enclosure{};
    INPUTTRAY envelopeTray{}, enclosureTray{};
    MEDIATYPE media{};
    DUPLEXTYPE duplex{};
    DOCPATTERNTYPE pattern{};
    VARIABLEPATTERNTYPE variable{};
    Ok(s->GetEnvelopePaper(&envelope));
    Ok(s->GetEnclosurePaper(&enclosure));
    Ok(s->GetEnvelopeTray(&envelopeTray));
    Ok(s->GetEnclosureTray(&enclosureTray));
    Ok(s->GetMedia(&media));
    Ok(s->GetDuplex(&duplex));
    Ok(s->GetDocPattern(&pattern));
    Ok(s->GetVariablePattern(&variable));
    IEnvelopePtr e;
    Ok(doc->GetEnvelope(&e));
    ORIENTATION orientation{};
    PERFORATION perforation{};
    Ok(e->GetOrientation(&orientation));
    Ok(e->GetPerforation(&perforation));
    // All settings and envelope fields go on a single line in one fixed order, so any changed
    // field changes the dump.
    out << "settings " << envelope.code << " " << envelope.width << "x" << envelope.height << " "
        << enclosure.code << " " << enclosure.width << "x" << enclosure.height << " trays "
        << envelopeTray << " " << enclosureTray << " media " << media << " duplex " << duplex
        << " pattern " << pattern << " " << variable << " envelope " << orientation << " "
        << perforation << "\n";
}

void DumpMails(std::ostream& out, const IDocumentPtr& doc) {
    IMailListPtr mails;
    Ok(doc->GetMails(&mails));
    LONG count = 0;
    Ok(mails->GetCount(&count));
    // Mails are numbered by position, and pages are identified by their stored id and kind.
    for (LONG m = 0; m < count; ++m) {
        IMailPtr mail;
        Ok(mails->GetMail(m, &mail));
        LONG pages = 0;
        Ok(mail->GetPageCount(&pages));
        out << "mail " << m << "\n";
        for (LONG p = 0; p < pages; ++p) {
            IPageBasePtr page;
            Ok(mail->GetPage(p, &page));
            ULONG id = 0;
            MAILPAGETYPE kind{};
            Ok(page->GetId(&id));
            Ok(page->GetKind(&kind));
            out << "  page " << id << " kind " << kind << "\n";
            IPageContentPtr content;
            Ok(page.QueryInterface(content));
            IContentListPtr list;
            Ok(content->GetContents(&list));
            DumpContents(out, list);
        }
    }
    // Tray entries 1 to 5 are always read, not just the ones the sample sets (1 and 3), so unset
    // entries are compared too.
    for (LONG number = 1; number <= 5; ++number) {
        ITrayEntryPtr entry;
        Ok(mails->GetEnclosureTray(number, &entry));
        LONG stored = 0;
        INPUTTRAY tray{};
        Ok(entry->GetNumber(&stored));
        Ok(entry->GetTray(&tray));
        out << "tray " << number << ": " << stored << " " << tray << "\n";
    }
}

// Adapters that let SavedBytes export either kind of item through one function-pointer type.
HRESULT SaveSource(void* object, LPCWSTR path) {
    return static_cast<IPdfSource*>(object)->SaveAs(path);
}
HRESULT SaveCsv(void* object, LPCWSTR path) {
    return static_cast<ICsvItem*>(object)->SaveAs(path);
}

// Bytes are printed through PrintToString, which quotes and escapes them. That is why the test
// searches for the escaped form of the NUL and 0xFF bytes.
void DumpFiles(std::ostream& out, const IDocumentPtr& doc, const std::filesystem::path& scratch) {
    IPdfSourceListPtr list;
    Ok(doc->GetPdfSources(&list));
    LONG count = 0;
    Ok(list->GetCount(&count));
    for (LONG i = 0; i < count; ++i) {
        IPdfSourcePtr source;
        Ok(list->GetSource(i, &source));
        WCHAR* name = nullptr;
        LONG pages = 0;
        Ok(source->GetName(&name));
        Ok(source->GetPageCount(&pages));
        out << "source " << Take(name) << " pages " << pages << " bytes "
            << testing::PrintToString(SavedBytes(SaveSource, source.get(), scratch)) << "\n";
    }
    ICsvHolderPtr holder;
    Ok(doc->GetAddressCsv(&holder));
    ICsvItemPtr item;
    Ok(holder->GetCurrentItem(&item));
    // A document without a current CSV item writes no csv line instead of failing.
    if (item) {
        WCHAR* name = nullptr;
        LONG encoding = 0;
        Ok(item->GetName(&name));
        Ok(item->GetEncoding(&encoding));
        out << "csv " << Take(name) << " encoding " << encoding << " bytes "
            << testing::PrintToString(SavedBytes(SaveCsv, item.get(), scratch)) << "\n";
    }
}

void DumpGraphics(std::ostream& out, const IGraphicsCollectionPtr& collection) {
    LONG count = 0;
    Ok(collection->GetCount(&count));
    // Every object is also queried as a shape and as text, so each kind the sample adds must
    // expose both interfaces.
    for (LONG i = 0; i < count; ++i) {
        IGraphicsObjectPtr object;
        Ok(collection->GetObject(i, &object));
        LONG kind = 0, style = 0;
        ULONG id = 0, aux = 0;
        REGIONTYPE region{};
        PKGMATRIX m{};
        double pen = 0;
        Ok(object->GetKind(&kind));
        Ok(object->GetId(&id));
        Ok(object->GetAuxiliary(&aux));
        Ok(object->GetRegion(&region));
        Ok(object->GetMatrix(&m));
        Ok(object->GetPenWidth(&pen));
        Ok(object->GetLineStyle(&style));
        IGraphicsColorPtr penColor, fillColor;
        PKGCOLOR pc{}, fc{};
        Ok(object->GetPenColor(&penColor));
        Ok(penColor->GetColor(&pc));
        IGraphicsShapePtr shape;
        Ok(object.QueryInterface(shape));
        DBLRECT r{};
        Ok(shape->GetRect(&r.x, &r.y, &r.width, &r.height));
        Ok(shape->GetFillColor(&fillColor));
        Ok(fillColor->GetColor(&fc));
        IGraphicsTextPtr text;
        Ok(object.QueryInterface(text));
        LONG v = 0, h = 0, d = 0;
        Ok(text->GetVerticalAlignment(&v));
        Ok(text->GetHorizontalAlignment(&h));
        Ok(text->GetWritingDirection(&d));
        // The three strings and the font face are freed by Take while the line is written.
        WCHAR *body = nullptr, *prefix = nullptr, *suffix = nullptr;
        Ok(text->GetText(&body));
        Ok(text->GetPrefix(&prefix));
        Ok(text->GetSuffix(&suffix));
        PKGFONT font{};
        Ok(text->GetFont(&font));
        out << "  object " << id << " kind " << kind << " aux " << aux << " region " << region
            << " matrix " << m.m11 << "," << m.m12 << "," << m.m21 << "," << m.m22 << "," << m.dx
            << "," << m.dy << " pen " << pen << " " << Color(pc) << " style " << style << " rect "
            << Rect(r) << " fill " << Color(fc) << " align " << v << " " << h << " direction " << d
            << " text " << Take(body) << " " << Take(prefix) << " " << Take(suffix) << " font "
            << Take(font.face) << " " << font.size << " " << Color(font.color) << " " << font.bold
            << font.italic << font.underline << "\n";
    }
}

void DumpFormImages(std::ostream& out, const IDocumentPtr& doc) {
    IGraphicsHostPtr host;
    Ok(doc->GetFormImages(&host));
    LONG count = 0;
    Ok(host->GetCount(&count));
    // Each image is followed by its own content references, indented as for pages.
    for (LONG i = 0; i < count; ++i) {
        IFormImagePtr image;
        Ok(host->GetImage(i, &image));
        ULONG id = 0;
        REGIONTYPE region{};
        DBLRECT cut{}, paste{};
        PASTINGTYPE pasting{};
        POINT_2D offset{};
        Ok(image->GetId(&id));
        Ok(image->GetRegion(&region));
        Ok(image->GetCutRect(&cut));
        Ok(image->GetPastingType(&pasting));
        Ok(image->GetOffset(&offset));
        Ok(image->GetPasteRect(&paste));
        out << "image " << id << " region " << region << " cut " << Rect(cut) << " pasting "
            << pasting << " offset " << offset.x << "," << offset.y << " paste " << Rect(paste)
            << "\n";
        IContentListPtr refs;
        Ok(image->GetReferences(&refs));
        DumpContents(out, refs);
    }
    IGraphicsCollectionPtr front, back;
    Ok(host->GetFrontGraphics(&front));
    Ok(host->GetBackGraphics(&back));
    out << "front\n";
    DumpGraphics(out, front);
    out << "back\n";
    DumpGraphics(out, back);
    IAddressLinkPtr link;
    Ok(host->GetAddressLink(&link));
    ICsvItemPtr linked;
    Ok(link->GetSource(&linked));
    WCHAR* name = nullptr;
    // With no linked item the name stays null and the line reads "address link (null)".
    if (linked) Ok(linked->GetName(&name));
    out << "address link " << Take(name) << "\n";
}

}  // namespace

std::string ErrorDescription() {
    IErrorInfo* info = nullptr;
    // Returns an empty string when no error information is set, so test messages stay short on
    // success.
    if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return "";
    BSTR text = nullptr;
    info->GetDescription(&text);
    info->Release();
    std::string out = text != nullptr ? win32::Utf16ToUtf8(text) : "";
    SysFreeString(text);
    return out;
}

ProgressLog& Progress() {
    // One log for the whole process; each forked or fresh child process has its own copy.
    static ProgressLog log;
    return log;
}

IPackagePtr NewPackage() {
    // The first start in a process may return S_OK and later ones S_FALSE; both are accepted, so
    // every helper call can start it.
    const HRESULT started = TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE);
    EXPECT_TRUE(started == S_OK || started == S_FALSE);
    IPackagePtr package;
    // EXPECT rather than ASSERT, so a failed creation returns a null pointer that callers must
    // check, as SetUp does.
    EXPECT_EQ(CoCreateInstance(CLSID_OrvexPackage, nullptr, CLSCTX_INPROC_SERVER, IID_IPackage,
                               reinterpret_cast<void**>(&package)),
              S_OK);
    return package;
}

IDocumentPtr NewDocument(const IPackagePtr& package) {
    IDocumentPtr doc;
    // Replacing the current document also releases the file the package held, which the tests use
    // before letting a child open it.
    EXPECT_EQ(package->NewDocument(0, &doc), S_OK);
    return doc;
}

IDocumentPtr CurrentDocument(const IPackagePtr& package) {
    IDocumentPtr doc;
    EXPECT_EQ(package->GetCurrentDocument(&doc), S_OK);
    return doc;
}

void BuildSample(const IDocumentPtr& doc, const std::filesystem::path& folder) {
    ISettingsPtr s;
    Ok(doc->GetSettings(&s));
    // Values cast from 9 and 7 lie outside the named enumerators and check that such values
    // survive a save.
    Ok(s->SetEnvelopePaper({PAPERSIZETYPE_ENVELOPE_233X391, 880.6299, 1477.7952}));
    Ok(s->SetEnclosurePaper({PAPERSIZETYPE_B5, 687.874, 971.3386}));
    Ok(s->SetEnvelopeTray(INPUTTRAY_TRAY3));
    Ok(s->SetEnclosureTray(static_cast<INPUTTRAY>(9)));
    Ok(s->SetMedia(MEDIATYPE_4));
    Ok(s->SetDuplex(DUPLEXTYPE_2));
    Ok(s->SetDocPattern(DOCPATTERNTYPE_ADDRESS_LIST));
    Ok(s->SetVariablePattern(VARIABLEPATTERNTYPE_HEAD1_TAIL2));
    IEnvelopePtr e;
    Ok(doc->GetEnvelope(&e));
    Ok(e->SetOrientation(ORIENTATION_LANDSCAPE));
    Ok(e->SetPerforation(static_cast<PERFORATION>(7)));

    const auto pdf0 =
        AddSource(doc, folder, u"pdf_0", std::string("%PDF-1.4\n\0\xff binary", 18), 3);
    const auto pdf1 = AddSource(doc, folder, u"pdf_1", "%PDF-1.7 second", 1);
    // pdf_2 is only referenced from one page and is then deleted from the list (see below).
    const auto gone = AddSource(doc, folder, u"pdf_2", "%PDF-1.5 only referenced", 2);

    IMailListPtr mails;
    Ok(doc->GetMails(&mails));
    IMailPtr mail0, mail1, mail2;
    Ok(mails->AddMail(&mail0));
    Ok(mails->AddMail(&mail1));
    Ok(mails->AddMail(&mail2));
    AddRef(AddPage(mail0, MAILPAGETYPE_ENCLOSURE), pdf0, 1, 90, 1);
    AddRef(AddPage(mail0, MAILPAGETYPE_ENCLOSURE), pdf0, 2, 0, 0);
    AddRef(AddPage(mail1, MAILPAGETYPE_ENVELOPE), pdf1, 1, 270, 0);
    const auto unassigned = AddPage(mail1, MAILPAGETYPE_UNASSIGNED);
    AddRef(unassigned, pdf0, 3, 0, 0);
    AddRef(unassigned, gone, 2, 180, 1);
    Ok(mails->SetEnclosureTray(1, INPUTTRAY_TRAY2));
    Ok(mails->SetEnclosureTray(3, static_cast<INPUTTRAY>(9)));
    // A source that only a content reference still shows.
    IPdfSourceListPtr sources;
    Ok(doc->GetPdfSources(&sources));
    // Deleted after the references were made, so only the reference on mail1's unassigned page
    // still shows it.
    Ok(sources->DeleteSource(u"pdf_2"));

    const auto csvFile = folder / "addresses.csv";
    // The explicit length 14 keeps the NUL bytes of this sample file.
    MakeFile(csvFile, std::string("\xff\xfeN\0a\0m\0e\0\r\0\n\0", 14));
    ICsvHolderPtr holder;
    Ok(doc->GetAddressCsv(&holder));
    ICsvItemPtr csv;
    Ok(holder->AddCsv(u"csv_0", Wide(csvFile).c_str(), &csv));
    std::filesystem::remove(csvFile);
    Ok(csv->SetEncoding(CSVENCODING_UTF16LE));

    IGraphicsHostPtr host;
    Ok(doc->GetFormImages(&host));
    IFormImagePtr front, other;
    Ok(host->AddImage(&front));
    Ok(front->SetRegion(REGIONTYPE_FRONT));
    Ok(front->SetCutRect({1.5, 2.5, 300.25, 120.75}));
    Ok(front->SetPastingType(PASTINGTYPE_1));
    Ok(front->SetOffset({-3.5, 4.25}));
    Ok(front->SetPasteRect({10, 20, 310.5, 130.5}));
    IContentListPtr refs;
    Ok(front->GetReferences(&refs));
    IContentReferencePtr ref;
    Ok(refs->AddReference(pdf1.get(), 1, 0, &ref));
    // The second image keeps every default, covering an image that was never set.
    Ok(host->AddImage(&other));
    IAddressLinkPtr link;
    Ok(host->GetAddressLink(&link));
    Ok(link->SetSource(csv.get()));

    IGraphicsCollectionPtr frontGraphics, backGraphics;
    Ok(host->GetFrontGraphics(&frontGraphics));
    Ok(host->GetBackGraphics(&backGraphics));
    // The three calls cover text with a line break, an empty text and all-null strings.
    AddGraphics(frontGraphics, 4, 12.5, u"宛名 ✉ line\nnext", nullptr, u"様");
    AddGraphics(frontGraphics, 9, 40, u"", u"No.", nullptr);
    AddGraphics(backGraphics, 6, 7.25, nullptr, nullptr, nullptr);
}

void AddMail(const IDocumentPtr& doc) {
    IMailListPtr mails;
    Ok(doc->GetMails(&mails));
    IMailPtr mail;
    // Adds one mail with one envelope page, enough to make the next save differ from the previous
    // file.
    Ok(mails->AddMail(&mail));
    AddPage(mail, MAILPAGETYPE_ENVELOPE);
}

std::string Dump(const IDocumentPtr& doc, const std::filesystem::path& scratch) {
    // The dump order is fixed so that two dumps of equal documents are equal strings.
    std::ostringstream out;
    DumpSettings(out, doc);
    DumpFiles(out, doc, scratch);
    DumpMails(out, doc);
    DumpFormImages(out, doc);
    return out.str();
}

std::vector<std::filesystem::path> TempFilesNextTo(const std::filesystem::path& target) {
    std::vector<std::filesystem::path> found;
    // For run.vqd the prefix is ".run.vqd.". Any name with that prefix and a .tmp ending matches,
    // including ".run.vqd.0123.tmp", but not ".run.vqd.x.tmp.bak" or "run.vqd.x.tmp".
    const std::string prefix = "." + target.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp")) found.push_back(entry.path());
    }
    return found;
}

}  // namespace vqdtest
