// Writing a document into an empty database and reading it back. Failures
// are thrown as StoreError.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model.h"
#include "store/carried.h"
#include "store/sqlite.h"

namespace vqd::store {

// Called after each part; throws to stop.
using PartDone = std::function<void(int part, int parts)>;

// Makes the schema and writes doc in one transaction (seven parts); the
// carried files it wrote, and where.
std::vector<WrittenFile> WriteDocument(sqlite3* db, const Document& doc, const PartDone& done);
// Reads a database whose format has been checked, refusing damage (eight
// parts, one per table); the carried files stay in rows (the same file),
// each checked to read whole.
void ReadDocument(sqlite3* db, const std::shared_ptr<const PackageRows>& rows, Document& doc,
                  const PartDone& done);

// Throws the injected failure of a point, if any.
void InjectAt(const char* point);

}  // namespace vqd::store
