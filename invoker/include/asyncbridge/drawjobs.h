// The records of the draw jobs. A record is the caller's: the invoker reads
// only its cancel object (and, of the form-image record, what it passes on to
// the drawing) and hands the whole record back by value to the callback that
// ends the job. The cancel object, the device context and the rectangle must
// live until then; a null cancel object is never cancelled.
#pragma once

#include "asyncbridge/threadobject.h"
#include "vqdlib/types.h"

struct ENCLOSURECALL_PARAM {
    int key;                       // the caller's
    CZT7ThreadControler* pCancel;  // a set cancel flag skips the job
    void* pContext;                // the caller's
};

struct ENVELOPCALL_PARAM {
    int key;
    CZT7ThreadControler* pCancel;
    void* pContext;
};

struct FORMIMAGECALL_PARAM {
    int key;            // the caller's
    REGIONTYPE region;  // passed to the drawing
    double width;       // the box the image is fitted into, in device pixels
    double height;
    CZT7ThreadControler* pCancel;
    void* pContext;  // the caller's
};

struct FORMLAYOUTCALL_PARAM {
    int imageId;  // the caller's, as the two regions
    REGIONTYPE firstRegion;
    REGIONTYPE secondRegion;
    CZT7ThreadControler* pCancel;
    void* pContext;
};

// A draw job's callbacks: the record and whether the job was skipped (its
// cancel flag was set, its page is not there, or it was discarded unrun).
using ENCLOSURECALLBACK = void (*)(ENCLOSURECALL_PARAM param, bool skipped);
using ENVELOPCALLBACK = void (*)(ENVELOPCALL_PARAM param, bool skipped);
using FORMIMAGECALLBACK = void (*)(FORMIMAGECALL_PARAM param, bool skipped);
using FORMLAYOUTCALLBACK = void (*)(FORMLAYOUTCALL_PARAM param, bool skipped);
