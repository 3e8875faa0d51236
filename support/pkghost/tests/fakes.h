// Callbacks that record what they are given, and a package object to attach to.
#pragma once

#include <vector>

#include "com/object.h"
#include "pkghost/progress.h"
#include "vqdlib/package.h"

namespace pkghost_test {

struct Call {
    char which;  // 'o' open, 's' save
    double percent;
    bool operator==(const Call&) const = default;
};

inline std::vector<Call> g_calls;
constexpr ULONG kOpenAnswer = 7;
constexpr ULONG kSaveAnswer = 9;

inline ULONG RecordOpen(double percent) {
    g_calls.push_back({'o', percent});
    return kOpenAnswer;
}
inline ULONG RecordSave(double percent) {
    g_calls.push_back({'s', percent});
    return kSaveAnswer;
}

class FakePackage final : public com::Object<IPackage> {
public:
    HRESULT Save(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT Open(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT GetCurrentDocument(IDocument**) override { return E_NOTIMPL; }
    HRESULT NewDocument(LONG, IDocument**) override { return E_NOTIMPL; }
};

inline IPackagePtr MakePackage() {
    return IPackagePtr::Attach(new FakePackage);
}

}  // namespace pkghost_test
