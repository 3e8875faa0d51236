// Open and save progress. The library reports it by calling the entry points
// _OpenProgress and _SaveProgress (C linkage, ULONG (double percent); 1 asks
// to stop) that the package host exports; they are looked up by name in the
// process, so the library does not link the host. Without them no progress
// is reported. IProgressEvent is the event interface of that progress, a pure
// dispatch interface: dispatch id 1 is open progress, 2 save progress, each
// with one VT_R8 percentage and a VT_UI4 result.
#pragma once

#include "vqdlib/fwd.h"

struct IProgressEvent : IDispatch {
protected:
    ~IProgressEvent() = default;
};
inline constexpr IID IID_IProgressEvent{
    0x8e312e1d, 0x59cd, 0x4cd5, {0x9c, 0xe5, 0x6d, 0xaa, 0xeb, 0x42, 0x93, 0x72}};
TOLVANE_DECLARE_IID(IProgressEvent, IID_IProgressEvent);

constexpr DISPID DISPID_OPENPROGRESS = 1;
constexpr DISPID DISPID_SAVEPROGRESS = 2;
