// A profile in memory that records each write, for the state tests.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fennocshell/userprofile.h"

namespace statetest {

// A profile in memory that records each write.
class MemoryProfile final : public shell::ProfileStore {
public:
    std::u16string Read(std::u16string_view section, std::u16string_view entry) override {
        const auto found = values.find({std::u16string(section), std::u16string(entry)});
        return found != values.end() ? found->second : std::u16string();
    }
    bool Write(std::u16string_view section, std::u16string_view entry,
               std::u16string_view value) override {
        writes.push_back(std::u16string(entry) + u"=" + std::u16string(value));
        values[{std::u16string(section), std::u16string(entry)}] = value;
        return true;
    }
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> values;
    std::vector<std::u16string> writes;
};

}  // namespace statetest
