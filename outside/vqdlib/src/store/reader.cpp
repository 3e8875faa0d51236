#include <unordered_map>
#include <unordered_set>

#include "store/document_io.h"
#include "store/tables.h"

namespace vqd::store {
namespace {

// Calls f for each row of a table, in key order.
template <typename Row, typename F>
void ForEachRow(sqlite3* db, F&& f) {
    InjectAt("open.load");
    Statement stmt(db, SelectSql<Row>());
    while (stmt.Step()) {
        Row row;
        ReadIo io(stmt);
        Visit(io, row);
        f(row);
    }
}

void Require(bool condition) {
    if (!condition) ThrowDamaged();
}

// Rows of one group come in key order with positions 0, 1, 2, ...
void RequireNext(LONG position, std::size_t count) {
    Require(position >= 0 && static_cast<std::size_t>(position) == count);
}

class Loader {
public:
    Loader(sqlite3* db, Document& doc, const PartDone& done) : m_db(db), m_doc(doc), m_done(done) {}

    void Run() {
        Settings();
        Sources();
        Pages();
        Trays();
        FormImages();
        Contents();
        Csv();
        Graphics();
    }

private:
    void Done() { m_done(++m_part, 8); }

    void Settings() {
        int rows = 0;
        LONG mailCount = 0;
        ForEachRow<SettingsRow>(m_db, [&](SettingsRow& row) {
            ++rows;
            m_doc.settings = row.settings;
            m_doc.lastId = row.lastId;
            m_doc.addressLink = std::move(row.addressLink);
            mailCount = row.mailCount;
        });
        Require(rows == 1 && mailCount >= 0 && mailCount <= kMaxMails);
        m_doc.mails.resize(static_cast<std::size_t>(mailCount));
        for (auto& mail : m_doc.mails) mail = std::make_shared<Mail>();
        Done();
    }

    void Sources() {
        std::vector<std::shared_ptr<PdfSource>> listed;
        ForEachRow<SourceRow>(m_db, [&](SourceRow& row) {
            Require(row.pageCount >= 0);
            auto source = std::make_shared<PdfSource>(
                PdfSource{std::move(row.name), row.pageCount, std::move(row.data)});
            m_sources.emplace(row.id, source);
            if (!row.position) return;
            Require(*row.position >= 0 && *row.position < static_cast<LONG>(m_sources.size()));
            const auto at = static_cast<std::size_t>(*row.position);
            if (listed.size() <= at) listed.resize(at + 1);
            Require(!listed[at]);
            listed[at] = std::move(source);
        });
        for (const auto& source : listed) Require(source != nullptr);
        m_doc.sources = std::move(listed);
        Done();
    }

    void Pages() {
        ForEachRow<PageRow>(m_db, [&](PageRow& row) {
            Require(row.mail >= 0 && static_cast<std::size_t>(row.mail) < m_doc.mails.size());
            auto& pages = m_doc.mails[static_cast<std::size_t>(row.mail)]->pages;
            RequireNext(row.position, pages.size());
            auto page = std::make_shared<Page>();
            page->id = row.id;
            page->kind = row.kind;
            AddOwner(page->id, &page->contents);
            pages.push_back(std::move(page));
        });
        Done();
    }

    void Trays() {
        ForEachRow<TrayRow>(m_db, [&](TrayRow& row) {
            Require(row.pageNumber >= 1);
            m_doc.trays.emplace(row.pageNumber, row.tray);
        });
        Done();
    }

    void FormImages() {
        ForEachRow<FormImageRow>(m_db, [&](FormImageRow& row) {
            RequireNext(row.position, m_doc.formImages.size());
            auto image = std::make_shared<FormImage>(std::move(row.image));
            AddOwner(image->id, &image->refs);
            m_doc.formImages.push_back(std::move(image));
        });
        Done();
    }

    void Contents() {
        ForEachRow<ContentRow>(m_db, [&](ContentRow& row) {
            const auto owner = m_owners.find(row.owner);
            const auto source = m_sources.find(row.source);
            Require(owner != m_owners.end() && source != m_sources.end());
            RequireNext(row.position, owner->second->size());
            owner->second->push_back(std::make_shared<ContentRef>(
                ContentRef{source->second, row.page, row.angle, row.flag}));
        });
        Done();
    }

    void Csv() {
        int rows = 0;
        ForEachRow<CsvRow>(m_db, [&](CsvRow& row) {
            ++rows;
            m_doc.csv = std::make_shared<CsvItem>(
                CsvItem{std::move(row.name), row.encoding, std::move(row.data)});
        });
        Require(rows <= 1);
        Done();
    }

    void Graphics() {
        ForEachRow<GraphicsRow>(m_db, [&](GraphicsRow& row) {
            Require(row.panel == 0 || row.panel == 1);
            auto& objects = (row.panel == 0 ? m_doc.front : m_doc.back).objects;
            RequireNext(row.position, objects.size());
            UseId(row.object.id);
            objects.push_back(std::make_shared<GraphicsObject>(std::move(row.object)));
        });
        Done();
    }

    // Ids are unique in the document and not above the last id given.
    void UseId(ULONG id) { Require(id != 0 && id <= m_doc.lastId && m_ids.insert(id).second); }
    void AddOwner(ULONG id, ContentList* refs) {
        UseId(id);
        m_owners.emplace(id, refs);
    }

    sqlite3* m_db;
    Document& m_doc;
    const PartDone& m_done;
    int m_part = 0;
    std::unordered_map<LONG, std::shared_ptr<PdfSource>> m_sources;
    std::unordered_map<ULONG, ContentList*> m_owners;
    std::unordered_set<ULONG> m_ids;
};

}  // namespace

void ReadDocument(sqlite3* db, Document& doc, const PartDone& done) {
    Loader(db, doc, done).Run();
}

}  // namespace vqd::store
