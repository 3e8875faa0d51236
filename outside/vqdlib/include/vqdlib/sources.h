// The files a package carries: PDF sources under reference names, and the
// address CSV. A file is copied into the package when it is added (the caller
// may delete it right after) and written back to a path on request. A file
// larger than VQD_MAX_FILE_BYTES is refused with E_INVALIDARG.
#pragma once

#include <cstdint>

#include "vqdlib/fwd.h"
#include "vqdlib/types.h"

inline constexpr std::uint64_t VQD_MAX_FILE_BYTES = 1000000000;

// The PDF sources of a document; names are unique and compared exactly.
struct IPdfSourceList : IUnknown {
    virtual HRESULT GetSource(LONG index, IPdfSource** source) = 0;
    // Copies the file at path into the package under name (page count 0).
    // VQD_E_EXISTS when the name is taken.
    virtual HRESULT AddSource(LPCWSTR name, LPCWSTR path, IPdfSource** source) = 0;
    // Removes the source of that name from the list (VQD_E_NOTFOUND when
    // none). Content references that still show it keep it.
    virtual HRESULT DeleteSource(LPCWSTR name) = 0;
    virtual HRESULT GetCount(LONG* count) = 0;

protected:
    ~IPdfSourceList() = default;
};

// One PDF source.
struct IPdfSource : IUnknown {
    virtual HRESULT GetName(LPWSTR* name) = 0;
    virtual HRESULT GetPageCount(LONG* count) = 0;
    virtual HRESULT SetPageCount(LONG count) = 0;
    // Writes the stored PDF to path, replacing a file there whole (a reader
    // of that file never sees it change).
    virtual HRESULT SaveAs(LPCWSTR path) = 0;

protected:
    ~IPdfSource() = default;
};

// The address CSV of a document: at most one stored file, the current item.
struct ICsvHolder : IUnknown {
    // The current item; S_OK with null when no CSV is stored.
    virtual HRESULT GetCurrentItem(ICsvItem** item) = 0;
    // Copies the file at path into the package under name, replacing the
    // stored CSV; encoding 0 until set.
    virtual HRESULT AddCsv(LPCWSTR name, LPCWSTR path, ICsvItem** item) = 0;
    // Removes the stored CSV when it has that name (else VQD_E_NOTFOUND).
    virtual HRESULT RemoveCsv(LPCWSTR name) = 0;

protected:
    ~ICsvHolder() = default;
};

// A stored address CSV. The encoding (CSVENCODING) is stored unchanged.
struct ICsvItem : IUnknown {
    virtual HRESULT GetName(LPWSTR* name) = 0;
    virtual HRESULT GetEncoding(LONG* encoding) = 0;
    virtual HRESULT SetEncoding(LONG encoding) = 0;
    // Writes the stored CSV to path, replacing a file there whole.
    virtual HRESULT SaveAs(LPCWSTR path) = 0;

protected:
    ~ICsvItem() = default;
};

inline constexpr IID IID_IPdfSourceList{
    0x920e09a5, 0xb84e, 0x4f3e, {0xbf, 0x9e, 0x2d, 0xc1, 0xa4, 0x7d, 0xad, 0x07}};
inline constexpr IID IID_IPdfSource{
    0xf213cdd9, 0x2d47, 0x4829, {0xb4, 0x07, 0xa2, 0x0c, 0xba, 0xc8, 0x2e, 0x55}};
inline constexpr IID IID_ICsvHolder{
    0x544ee36f, 0x35b9, 0x4c2d, {0x98, 0xc7, 0xcd, 0xef, 0x35, 0x93, 0xa0, 0x50}};
inline constexpr IID IID_ICsvItem{
    0x354ba68c, 0x8157, 0x488a, {0x85, 0x4f, 0x63, 0x83, 0x6e, 0xd4, 0xe0, 0x38}};
TOLVANE_DECLARE_IID(IPdfSourceList, IID_IPdfSourceList);
TOLVANE_DECLARE_IID(IPdfSource, IID_IPdfSource);
TOLVANE_DECLARE_IID(ICsvHolder, IID_ICsvHolder);
TOLVANE_DECLARE_IID(ICsvItem, IID_ICsvItem);
