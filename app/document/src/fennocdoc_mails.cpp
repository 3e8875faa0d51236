// What the document holds.
#include "document/fennocdoc.h"

bool CFennocDoc::HasVariableMail() const {
    return !GetPageList(PAGELIST_ALL).empty() && !HasEnclosures() && !HasEnvelopes();
}
