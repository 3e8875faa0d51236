// The three result records: which objects each kind asks for and how the
// answer fills the record.
#pragma once

#include <string_view>

#include "devquery/devquery.h"
#include "query.h"
#include "status.h"

namespace devquery {

// Validates the kind (and the value index of kind 1) before anything is
// sent, runs the query and fills the record: kind 0 whatever the outcome
// (0 where nothing was received), kinds 1 and 2 only on success.
SnmpStatus QueryRecord(const QueryTarget& target, std::string_view community, void* record,
                       int kind);

}  // namespace devquery
