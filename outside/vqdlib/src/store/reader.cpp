/*
 * Rebuilds a Document from an open package file, one table at a time, and refuses the file as
 * damaged at the first row that breaks the format. ReadDocument runs a Loader whose Run calls the
 * steps in a fixed order. Settings comes first because the mail count and last id it reads bound
 * every later check. Pages, form images and graphics objects are gathered as owners, then sorted
 * by id and checked for repeats. Content rows are then matched to those owners in one forward
 * walk. Each table read reports progress through done as part n of 8.
 */
#include <algorithm>
#include <vector>

#include "store/document_io.h"
#include "store/tables.h"

namespace vqd::store {
namespace {

// Calls f for each row of a table, in key order; its carried files stay in
// rows.
template <typename Row, typename F>
void ForEachRow(sqlite3* db, const std::shared_ptr<const PackageRows>& rows, F&& f) {
    // Checked once per table before its query, so a failure can be injected at the start of any
    // table's read.
    InjectAt("open.load");
    // SelectSql orders rows by the table's key, which is what lets each loader check order and
    // positions row by row.
    Statement stmt(db, SelectSql<Row>());
    const RowFiles files{rows, Row::table.name};
    while (stmt.Step()) {
        Row row;
        ReadIo io(stmt, files);
        Visit(io, row);
        f(row);
    }
}

void Require(bool condition) {
    if (!condition) ThrowDamaged();
}

// Rows of one group come in key order with positions 0, 1, 2, ...
void RequireNext(LONG position, std::size_t count) {
    // A row at position 2 is accepted only when its group already holds 2 items, so gaps, repeats
    // and negative positions are all refused.
    Require(position >= 0 && static_cast<std::size_t>(position) == count);
}

// Reads the tables in turn. Every row is checked as it comes, so that a
// damaged file (rows repeated by a damaged tree included) is refused at the
// first row that breaks the format.
class Loader {
public:
    Loader(sqlite3* db, const std::shared_ptr<const PackageRows>& rows, Document& doc,
           const PartDone& done)
        : m_db(db), m_rows(rows), m_doc(doc), m_done(done) {}

    void Run() {
        Settings();
        Sources();
        Pages();
        Trays();
        FormImages();
        Graphics();
        IndexOwners();
        Contents();
        Csv();
    }

private:
    // A page, form image or graphics object; refs is null for a graphics
    // object, which has no content list.
    struct Owner {
        ULONG id;
        ContentList* refs;
    };

    // Eight steps report, so m_part runs from 1 to 8; IndexOwners does not count.
    void Done() { m_done(++m_part, 8); }

    void Settings() {
        int rows = 0;
        LONG mailCount = 0;
        ForEachRow<SettingsRow>(m_db, m_rows, [&](SettingsRow& row) {
            // A second row is refused at once rather than overwriting the first.
            Require(++rows == 1);
            m_doc.settings = row.settings;
            m_doc.lastId = row.lastId;
            m_doc.addressLink = std::move(row.addressLink);
            mailCount = row.mailCount;
        });
        // An empty table fails here too. The mails are made empty and filled by Pages, so a mail
        // with no pages still comes back.
        Require(rows == 1 && mailCount >= 0 && mailCount <= kMaxMails);
        m_doc.mails.resize(static_cast<std::size_t>(mailCount));
        for (auto& mail : m_doc.mails) mail = std::make_shared<Mail>();
        Done();
    }

    void Sources() {
        std::vector<std::shared_ptr<PdfSource>> listed;
        ForEachRow<SourceRow>(m_db, m_rows, [&](SourceRow& row) {
            // Ids must rise strictly; together with the ORDER BY, this refuses a repeated id.
            Require(row.pageCount >= 0 && (m_sources.empty() || row.id > m_sources.back().first));
            auto source = std::make_shared<PdfSource>(
                PdfSource{std::move(row.name), row.pageCount, std::move(row.data)});
            m_sources.emplace_back(row.id, source);
            if (!row.position) return;
            // A listed position must be below the number of sources read so far, this one
            // included. The third source read can only sit at position 0, 1 or 2.
            Require(*row.position >= 0 && *row.position < static_cast<LONG>(m_sources.size()));
            const auto at = static_cast<std::size_t>(*row.position);
            if (listed.size() <= at) listed.resize(at + 1);
            // Two sources may not claim one place.
            Require(!listed[at]);
            listed[at] = std::move(source);
        });
        // A place that no row filled is a gap, e.g. positions 0 and 2 with nothing at 1.
        for (const auto& source : listed) Require(source != nullptr);
        m_doc.sources = std::move(listed);
        Done();
    }

    void Pages() {
        std::size_t count = 0;
        ForEachRow<PageRow>(m_db, m_rows, [&](PageRow& row) {
            Require(row.mail >= 0 && static_cast<std::size_t>(row.mail) < m_doc.mails.size());
            auto& pages = m_doc.mails[static_cast<std::size_t>(row.mail)]->pages;
            RequireNext(row.position, pages.size());
            UseId(row.id);
            auto page = std::make_shared<Page>();
            page->id = row.id;
            page->kind = row.kind;
            pages.push_back(std::move(page));
            ++count;
        });
        // Form images and graphics objects are few.
        m_owners.reserve(count + 64);
        // Owners are taken only after every page is read. Each content list lives in a shared
        // Page, so its address stays fixed while m_owners grows.
        for (const auto& mail : m_doc.mails) {
            for (const auto& page : mail->pages) m_owners.push_back({page->id, &page->contents});
        }
        Done();
    }

    void Trays() {
        ForEachRow<TrayRow>(m_db, m_rows, [&](TrayRow& row) {
            // Page numbers start at 1 and must rise strictly, so each new one belongs at the end
            // of the map.
            Require(row.pageNumber >= 1 &&
                    (m_doc.trays.empty() || row.pageNumber > m_doc.trays.rbegin()->first));
            m_doc.trays.emplace_hint(m_doc.trays.end(), row.pageNumber, row.tray);
        });
        Done();
    }

    void FormImages() {
        ForEachRow<FormImageRow>(m_db, m_rows, [&](FormImageRow& row) {
            RequireNext(row.position, m_doc.formImages.size());
            UseId(row.image.id);
            auto image = std::make_shared<FormImage>(std::move(row.image));
            m_owners.push_back({image->id, &image->refs});
            m_doc.formImages.push_back(std::move(image));
        });
        Done();
    }

    void Graphics() {
        ForEachRow<GraphicsRow>(m_db, m_rows, [&](GraphicsRow& row) {
            Require(row.panel == 0 || row.panel == 1);
            auto& objects = (row.panel == 0 ? m_doc.front : m_doc.back).objects;
            RequireNext(row.position, objects.size());
            UseId(row.object.id);
            // A null refs marks an owner that no content row may name.
            m_owners.push_back({row.object.id, nullptr});
            objects.push_back(std::make_shared<GraphicsObject>(std::move(row.object)));
        });
        Done();
    }

    // Sorts the owners by id, which are unique in the document.
    void IndexOwners() {
        // Pages, form images and graphics objects share one id space; a repeat anywhere among them
        // is damage.
        std::sort(m_owners.begin(), m_owners.end(),
                  [](const Owner& a, const Owner& b) { return a.id < b.id; });
        Require(std::adjacent_find(m_owners.begin(), m_owners.end(),
                                   [](const Owner& a, const Owner& b) { return a.id == b.id; }) ==
                m_owners.end());
    }

    // Contents come in the order of their owners' ids.
    void Contents() {
        auto owner = m_owners.begin();
        ForEachRow<ContentRow>(m_db, m_rows, [&](ContentRow& row) {
            while (owner != m_owners.end() && owner->id < row.owner) ++owner;
            Require(owner != m_owners.end() && owner->id == row.owner && owner->refs != nullptr);
            RequireNext(row.position, owner->refs->size());
            owner->refs->push_back(std::make_shared<ContentRef>(
                ContentRef{Source(row.source), row.page, row.angle, row.flag}));
        });
        Done();
    }

    void Csv() {
        int rows = 0;
        ForEachRow<CsvRow>(m_db, m_rows, [&](CsvRow& row) {
            // At most one row; none leaves doc.csv as it was.
            Require(++rows == 1);
            m_doc.csv = std::make_shared<CsvItem>(
                CsvItem{std::move(row.name), row.encoding, std::move(row.data)});
        });
        Done();
    }

    const std::shared_ptr<PdfSource>& Source(LONG id) const {
        // The binary search relies on Sources having refused any id out of ascending order.
        const auto found =
            std::lower_bound(m_sources.begin(), m_sources.end(), id,
                             [](const auto& entry, LONG key) { return entry.first < key; });
        // A content row naming an id with no source row is damage. The returned pointer is shared
        // by the new ContentRef.
        Require(found != m_sources.end() && found->first == id);
        return found->second;
    }

    // Ids are not 0 and not above the last id given.
    void UseId(ULONG id) const { Require(id != 0 && id <= m_doc.lastId); }

    sqlite3* m_db;
    // A reference to the caller's pointer, not a copy. ReadDocument keeps the Loader to one call.
    const std::shared_ptr<const PackageRows>& m_rows;
    Document& m_doc;
    const PartDone& m_done;
    int m_part = 0;
    std::vector<std::pair<LONG, std::shared_ptr<PdfSource>>> m_sources;  // by id
    std::vector<Owner> m_owners;                                         // by id once indexed
};

}  // namespace

void ReadDocument(sqlite3* db, const std::shared_ptr<const PackageRows>& rows, Document& doc,
                  const PartDone& done) {
    // The Loader is a temporary, so its references to rows, doc and done last only for this call.
    Loader(db, rows, doc, done).Run();
}

}  // namespace vqd::store
