// The tasks that run an import under the progress dialog: each starts one
// queued invoker job over an import record made by the caller, reporting to
// the dialog's window. A parameter record is the caller's until the dialog
// returns.
#pragma once

#include "asyncbridge/messages.h"
#include "piececore/addresscsv.h"
#include "vqdlib/types.h"

namespace docjobs {

// An import into enclosure, envelope or variable-mail pages.
struct ImportParam {
    void* document;  // the import record
    bool flag;
    int limit;  // enclosure pages allowed per mail; enclosure imports only
};

// Enclosure pages added to the first mail's at a place.
struct AddEnclosureParam {
    void* document;
    bool flag;
    int position;
    int existingPages;
    int maxPages;
};

// The head or tail part added to every mail of a variable-mail document.
struct VmAddEnclosureParam {
    void* document;
    bool flag;
    int position;
};

// The form image of a region; size receives the page's size in twips.
struct FormImageParam {
    void* document;
    REGIONTYPE region;
    DBLSIZE* size;
    bool flag;
};

// The address CSV in an encoding.
struct AddressCsvParam {
    void* document;
    STRING_CODE code;
};

// The pages of an import record counted.
struct PageCountParam {
    void* document;
};

// pParam: a PageCountParam. The end message's data is the page count (an
// int).
void ImportPageCountTask(WORKER_CONTEXT context);
// pParam: an ImportParam.
void ImportVariableMailTask(WORKER_CONTEXT context);
void ImportEnclosureTask(WORKER_CONTEXT context);
void ImportEnvelopeTask(WORKER_CONTEXT context);
// pParam: the record of the same name.
void ImportAddEnclosureTask(WORKER_CONTEXT context);
void ImportVmAddEnclosureTask(WORKER_CONTEXT context);
void ImportFormImageTask(WORKER_CONTEXT context);
void ImportAddressCsvTask(WORKER_CONTEXT context);

}  // namespace docjobs
