// The platform's record of a file to import, shared by the import commands.
#pragma once

#include <string>

#include "asyncbridge/invoker.h"

namespace commands {

// An import record of a file, closed with the object.
class ImportRecord {
public:
    explicit ImportRecord(const std::u16string& path) : m_path(path) {
        m_handle = CZT7Invoker::GetInstanse()->ZT7_CreateImportDoc(m_path.data());
    }
    ~ImportRecord() { CZT7Invoker::GetInstanse()->ZT7_DeteleImportDoc(m_handle); }
    ImportRecord(const ImportRecord&) = delete;
    ImportRecord& operator=(const ImportRecord&) = delete;
    void* handle() const noexcept { return m_handle; }

private:
    std::u16string m_path;
    void* m_handle = nullptr;
};

}  // namespace commands
