// IUnknown, IDispatch and the VARIANT subset the system passes.
#pragma once

#include "com/guid.h"

using LCID = DWORD;
using DISPID = LONG;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using BSTR = OLECHAR*;
// True is -1, all 16 bits set, not 1, so a value of 1 does not compare equal to VARIANT_TRUE.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The destructor is protected so an interface pointer cannot be deleted directly; an object ends
// its own lifetime from Release, as Counted in the tests does when its count reaches zero.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
};

struct IDispatch;

// vt names the live union member. VariantInit zeroes the 8-byte llVal so every member reads zero
// for VT_EMPTY, and VariantClear frees a member only for VT_BSTR, VT_UNKNOWN and VT_DISPATCH.
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        BYTE bVal;
        SHORT iVal;
        USHORT uiVal;
        INT intVal;
        UINT uintVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
    };
};
using VARIANTARG = VARIANT;

// rgvarg holds cArgs arguments and rgdispidNamedArgs holds cNamedArgs ids, so each pointer is read
// only as far as its count.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    HRESULT scode;
};

struct ITypeInfo;

// The flags are separate bits (1, 2, 4), so Invoke's flags can combine them, for example
// DISPATCH_METHOD | DISPATCH_PROPERTYGET = 3.
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* arg_error) = 0;

protected:
    ~IDispatch() = default;
};

// Interface ids of the base interfaces.
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// runtime.h declares IClassFactory's InterfaceId from this constant, so it has to stay visible
// through this header.
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

extern "C" {
COMCOMPAT_API void VariantInit(VARIANT* v);
COMCOMPAT_API HRESULT VariantClear(VARIANT* v);
}

// The interface id of an interface type, declared next to each interface with
// TOLVANE_DECLARE_IID so that com::ptr can ask for it.
template <typename T>
struct InterfaceId;
// value is a reference bound to iid, so iid needs static storage, as the inline constexpr IIDs
// here have; declaring the same interface twice is a redefinition error.
#define TOLVANE_DECLARE_IID(Interface, iid)      \
    template <>                                  \
    struct InterfaceId<Interface> {              \
        static constexpr const IID& value = iid; \
    }
TOLVANE_DECLARE_IID(IUnknown, IID_IUnknown);
TOLVANE_DECLARE_IID(IDispatch, IID_IDispatch);
