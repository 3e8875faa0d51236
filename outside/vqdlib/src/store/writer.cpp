#include <unordered_map>

#include "inject.h"
#include "store/document_io.h"
#include "store/tables.h"

namespace vqd::store {
namespace {

// Inserts rows; a row's carried files are written into it once it is in,
// and listed in written.
template <typename Row>
class Inserter {
public:
    Inserter(sqlite3* db, std::vector<WrittenFile>& written)
        : m_stmt(db, InsertSql<Row>()), m_written(written) {}
    void Insert(Row& row) {
        BindIo io(m_stmt);
        Visit(io, row);
        // Step throws on failure, so the files below are written only for a row that went in.
        // Reset readies the statement for the next row.
        m_stmt.Step();
        m_stmt.Reset();
        for (auto& [column, file] : io.files) {
            // The rowid of the row just inserted is where the file's blob goes.
            const sqlite3_int64 rowid = sqlite3_last_insert_rowid(m_stmt.db());
            WriteBlob(m_stmt.db(), Row::table.name, column, rowid, *file);
            m_written.push_back({std::move(file), Row::table.name, std::move(column), rowid});
        }
    }

private:
    Statement m_stmt;
    std::vector<WrittenFile>& m_written;
};

// File ids of the sources: the listed ones first, in list order, then those
// that only content references show.
class SourceIds {
public:
    // Sources [A, B] plus a page referring to C and then A give A=1, B=2, C=3, with two listed.
    explicit SourceIds(const Document& doc) {
        for (const auto& source : doc.sources) Add(source.get());
        // Counts distinct listed sources, since Add skips a source that already has a number.
        m_listed = m_ids.size();
        for (const auto& mail : doc.mails) {
            for (const auto& page : mail->pages) AddAll(page->contents);
        }
        // Graphics objects have no content lists, so they add no sources.
        for (const auto& image : doc.formImages) AddAll(image->refs);
    }
    // at throws for a source never added. Only sources of page and form image contents are asked
    // for, and all of those were added.
    LONG Of(const PdfSource* source) const { return m_ids.at(source); }
    // Listed ids are exactly 1 to m_listed, because listed sources are numbered first.
    bool Listed(LONG id) const { return static_cast<std::size_t>(id) <= m_listed; }
    const std::vector<const PdfSource*>& order() const { return m_order; }

private:
    void Add(const PdfSource* source) {
        if (m_ids.emplace(source, static_cast<LONG>(m_order.size() + 1)).second) {
            m_order.push_back(source);
        }
    }
    void AddAll(const ContentList& refs) {
        for (const auto& ref : refs) Add(ref->source.get());
    }
    std::unordered_map<const PdfSource*, LONG> m_ids;
    std::vector<const PdfSource*> m_order;
    std::size_t m_listed = 0;
};

void WriteContents(Inserter<ContentRow>& out, const SourceIds& ids, ULONG owner,
                   const ContentList& refs) {
    ContentRow row;
    row.owner = owner;
    for (const auto& ref : refs) {
        row.source = ids.Of(ref->source.get());
        row.page = ref->page;
        row.angle = ref->angle;
        row.flag = ref->flag;
        out.Insert(row);
        // Positions restart at 0 for each owner, as the reader's position checks require.
        ++row.position;
    }
}

}  // namespace

void InjectAt(const char* point) {
    // Any result other than S_OK becomes a StoreError, so it takes the same path as a real
    // failure.
    if (const HRESULT hr = inject::Check(point); hr != S_OK) Throw(hr, u"Injected failure");
}

std::vector<WrittenFile> WriteDocument(sqlite3* db, const Document& doc, const PartDone& done) {
    constexpr int kParts = 7;
    std::vector<WrittenFile> written;
    Execute(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
    Execute(db, "PRAGMA user_version = " + std::to_string(kFormatVersion));
    Execute(db, "BEGIN");
    // Every table is created even when it gets no rows, because the reader selects from each one.
    ForEachTable([db]<typename Row>() { Execute(db, CreateSql<Row>()); });

    InjectAt("save.write");
    // mail_count is the number of mails, so the reader also remakes mails that have no pages.
    SettingsRow settings{{}, doc.lastId, static_cast<LONG>(doc.mails.size()), doc.addressLink};
    settings.settings = doc.settings;
    Inserter<SettingsRow>(db, written).Insert(settings);
    done(1, kParts);

    InjectAt("save.write");
    const SourceIds ids(doc);
    {
        Inserter<SourceRow> out(db, written);
        for (const PdfSource* source : ids.order()) {
            SourceRow row{ids.Of(source), std::nullopt, source->name, source->pageCount,
                          source->bytes};
            // Listed source id n is stored at position n - 1. That keeps every position below the
            // count of sources the reader has seen by then.
            if (ids.Listed(row.id)) row.position = row.id - 1;
            out.Insert(row);
        }
    }
    done(2, kParts);

    InjectAt("save.write");
    // One content inserter serves both pages and form images, so content rows are written right
    // after their owner. The reader orders them by owner anyway.
    Inserter<ContentRow> contents(db, written);
    {
        Inserter<PageRow> out(db, written);
        PageRow row;
        for (const auto& mail : doc.mails) {
            // Positions restart for each mail; row.mail counts up from 0 to match the (mail,
            // position) key.
            row.position = 0;
            for (const auto& page : mail->pages) {
                row.id = page->id;
                row.kind = page->kind;
                out.Insert(row);
                WriteContents(contents, ids, page->id, page->contents);
                ++row.position;
            }
            ++row.mail;
        }
    }
    done(3, kParts);

    InjectAt("save.write");
    {
        Inserter<TrayRow> out(db, written);
        // The map yields page numbers in rising order, which is the order the reader requires.
        for (const auto& [number, tray] : doc.trays) {
            TrayRow row{number, tray};
            out.Insert(row);
        }
    }
    done(4, kParts);

    InjectAt("save.write");
    {
        Inserter<FormImageRow> out(db, written);
        FormImageRow row;
        for (const auto& image : doc.formImages) {
            row.image = *image;
            out.Insert(row);
            WriteContents(contents, ids, image->id, image->refs);
            ++row.position;
        }
    }
    done(5, kParts);

    InjectAt("save.write");
    // Without a CSV the table stays empty, which the reader accepts.
    if (doc.csv) {
        CsvRow row{doc.csv->name, doc.csv->encoding, doc.csv->bytes};
        Inserter<CsvRow>(db, written).Insert(row);
    }
    done(6, kParts);

    InjectAt("save.write");
    {
        Inserter<GraphicsRow> out(db, written);
        LONG panel = 0;
        for (const GraphicsCollection* collection : {&doc.front, &doc.back}) {
            // Positions restart at 0 for each panel.
            GraphicsRow row{panel++, 0, {}};
            for (const auto& object : collection->objects) {
                row.object = *object;
                out.Insert(row);
                ++row.position;
            }
        }
    }
    Execute(db, "COMMIT");
    // The last part is reported only after COMMIT succeeds.
    done(7, kParts);
    return written;
}

}  // namespace vqd::store
