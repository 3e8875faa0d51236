// The tables of the package file, format version 1. Each row type names its
// table, its key (the primary key, also the reading order) and its columns.
#pragma once

#include <string>

#include "store/columns.h"

namespace vqd::store {

// PRAGMA application_id of a package file ("VQD1") and the format version
// (PRAGMA user_version) this library reads and writes.
constexpr int kApplicationId = 0x56514431;
constexpr int kFormatVersion = 1;

struct TableDef {
    const char* name;
    const char* key;  // empty for a table of at most one row
};

struct SettingsRow {
    static constexpr TableDef table{"settings", ""};
    Settings settings;
    ULONG lastId = 0;
    LONG mailCount = 0;
    OptionalText addressLink;
};
template <typename Io>
void Visit(Io& io, SettingsRow& r) {
    Settings& s = r.settings;
    io("envelope_paper", s.envelopePaper);
    io("enclosure_paper", s.enclosurePaper);
    io("envelope_tray", s.envelopeTray);
    io("enclosure_tray", s.enclosureTray);
    io("media", s.media);
    io("duplex", s.duplex);
    io("doc_pattern", s.docPattern);
    io("variable_pattern", s.variablePattern);
    io("orientation", s.orientation);
    io("perforation", s.perforation);
    io("last_id", r.lastId);
    io("mail_count", r.mailCount);
    io("address_link", r.addressLink);
}

// A PDF source; position is its place in the source list, or null for a
// source that only content references still show.
struct SourceRow {
    static constexpr TableDef table{"sources", "id"};
    LONG id = 0;
    std::optional<LONG> position;
    std::u16string name;
    LONG pageCount = 0;
    Bytes data;
};
template <typename Io>
void Visit(Io& io, SourceRow& r) {
    io("id", r.id);
    io("position", r.position);
    io("name", r.name);
    io("page_count", r.pageCount);
    io("data", r.data);
}

struct PageRow {
    static constexpr TableDef table{"pages", "mail, position"};
    LONG mail = 0;
    LONG position = 0;
    ULONG id = 0;
    MAILPAGETYPE kind = MAILPAGETYPE_UNASSIGNED;
};
template <typename Io>
void Visit(Io& io, PageRow& r) {
    io("mail", r.mail);
    io("position", r.position);
    io("id", r.id);
    io("kind", r.kind);
}

struct TrayRow {
    static constexpr TableDef table{"trays", "page_number"};
    LONG pageNumber = 0;
    INPUTTRAY tray = INPUTTRAY_AUTO;
};
template <typename Io>
void Visit(Io& io, TrayRow& r) {
    io("page_number", r.pageNumber);
    io("tray", r.tray);
}

struct FormImageRow {
    static constexpr TableDef table{"form_images", "position"};
    LONG position = 0;
    FormImage image;
};
template <typename Io>
void Visit(Io& io, FormImageRow& r) {
    io("position", r.position);
    io("id", r.image.id);
    io("region", r.image.region);
    io("cut", r.image.cut);
    io("pasting", r.image.pasting);
    io("offset", r.image.offset);
    io("paste", r.image.paste);
}

// A content reference of a page or a form image (owner is its id).
struct ContentRow {
    static constexpr TableDef table{"contents", "owner, position"};
    ULONG owner = 0;
    LONG position = 0;
    LONG source = 0;
    USHORT page = 0;
    double angle = 0;
    LONG flag = 0;
};
template <typename Io>
void Visit(Io& io, ContentRow& r) {
    io("owner", r.owner);
    io("position", r.position);
    io("source", r.source);
    io("page", r.page);
    io("angle", r.angle);
    io("flag", r.flag);
}

struct CsvRow {
    static constexpr TableDef table{"csv", ""};
    std::u16string name;
    LONG encoding = 0;
    Bytes data;
};
template <typename Io>
void Visit(Io& io, CsvRow& r) {
    io("name", r.name);
    io("encoding", r.encoding);
    io("data", r.data);
}

// A graphics object; panel 0 is the front collection, 1 the back one.
struct GraphicsRow {
    static constexpr TableDef table{"graphics", "panel, position"};
    LONG panel = 0;
    LONG position = 0;
    GraphicsObject object;
};
template <typename Io>
void Visit(Io& io, GraphicsRow& r) {
    GraphicsObject& g = r.object;
    io("panel", r.panel);
    io("position", r.position);
    io("id", g.id);
    io("kind", g.kind);
    io("auxiliary", g.auxiliary);
    io("region", g.region);
    io("matrix", g.matrix);
    io("pen_width", g.penWidth);
    io("pen", g.pen);
    io("line_style", g.lineStyle);
    io("rect", g.rect);
    io("fill", g.fill);
    io("text", g.text);
    io("prefix", g.prefix);
    io("suffix", g.suffix);
    io("direction", g.direction);
    io("horizontal", g.horizontal);
    io("vertical", g.vertical);
    io("font", g.font);
}

// Calls f.template operator()<Row>() for every table, in the order of the
// file's parts.
template <typename F>
void ForEachTable(F&& f) {
    f.template operator()<SettingsRow>();
    f.template operator()<SourceRow>();
    f.template operator()<PageRow>();
    f.template operator()<TrayRow>();
    f.template operator()<FormImageRow>();
    f.template operator()<ContentRow>();
    f.template operator()<CsvRow>();
    f.template operator()<GraphicsRow>();
}

template <typename Row>
SchemaIo Columns() {
    SchemaIo io;
    Row row;
    Visit(io, row);
    return io;
}

template <typename Row>
std::string CreateSql() {
    const TableDef& t = Row::table;
    std::string sql = "CREATE TABLE " + std::string(t.name) + " (" + Columns<Row>().columns;
    if (*t.key == 0) return sql + ")";
    const bool compound = std::string_view(t.key).find(',') != std::string_view::npos;
    return sql + ", PRIMARY KEY (" + t.key + "))" + (compound ? " WITHOUT ROWID" : "");
}

template <typename Row>
std::string InsertSql() {
    const SchemaIo io = Columns<Row>();
    std::string sql =
        "INSERT INTO " + std::string(Row::table.name) + " (" + io.names + ") VALUES (";
    for (int i = 0; i < io.count; ++i) sql += i == 0 ? "?" : ", ?";
    return sql + ")";
}

template <typename Row>
std::string SelectSql() {
    const TableDef& t = Row::table;
    std::string sql = "SELECT " + Columns<Row>().selected + " FROM " + t.name;
    return *t.key == 0 ? sql : sql + " ORDER BY " + t.key;
}

}  // namespace vqd::store
