// The graphics-object exports: marks added to, changed in, deleted from and
// read from the front and back collections of the current document.
#include "piececore/graphics.h"

#include "formimages/formimages.h"
#include "graphics/graphics_objects.h"
#include "package/packagecall.h"

namespace piececore {

// Only front and back have collections. Any other region is refused through RefuseArgument once
// the list has been taken; a null list returns null without refusing.
IGraphicsCollectionPtr FindGraphicsCollection(REGIONTYPE region) {
    const IGraphicsHostPtr list = TakeFormImageList(false).list;
    if (!list) return nullptr;
    IGraphicsCollectionPtr collection;
    HRESULT result = S_OK;
    switch (region) {
        case REGIONTYPE_FRONT:
            result = list->GetFrontGraphics(&collection);
            break;
        case REGIONTYPE_BACK:
            result = list->GetBackGraphics(&collection);
            break;
        default:
            RefuseArgument();
            return nullptr;
    }
    // A failing getter returns null and records nothing.
    if (result != S_OK) return nullptr;
    return collection;
}

namespace {

// The object with the record's id in the collection of the record's region.
IGraphicsObjectPtr RecordObject(const GRAPHICSOBJECTATTRIBUTE& record) {
    const IGraphicsCollectionPtr collection = FindGraphicsCollection(record.region);
    if (!collection) return nullptr;
    IGraphicsObjectPtr object;
    // Both the region and the id come from the record; a failing or empty find is reported by
    // PackageGave.
    if (!PackageGave(collection->FindObject(record.id, &object), object)) return nullptr;
    return object;
}

// Takes a half-written object out of its collection again; the failure that
// stopped the write stays the one recorded.
void RemoveObject(IGraphicsCollection& collection, IGraphicsObject& object) {
    ULONG id = 0;
    // If the id cannot be read, the object stays in the collection. The delete's result is ignored
    // so the earlier failure stays the one reported.
    if (object.GetId(&id) == S_OK) collection.DeleteObject(id);
}

// Shared by both attribute-reading exports; the record is read only once the object has been
// found.
bool ReadObjectAt(REGIONTYPE region, UINT index, GRAPHICSOBJECTATTRIBUTE& record) {
    const IGraphicsCollectionPtr collection = FindGraphicsCollection(region);
    if (!collection) return false;
    IGraphicsObjectPtr object;
    // An index beyond LONG is one the collection refuses.
    return PackageGave(collection->GetObject(static_cast<LONG>(index), &object), object) &&
           ReadGraphicsRecord(record, *object);
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

int GetGraphicsObjectCount(REGIONTYPE region) {
    const IGraphicsCollectionPtr collection = FindGraphicsCollection(region);
    LONG count = 0;
    // A refused region, a missing list and a failing count all give 0, so 0 does not prove the
    // collection is empty.
    if (!collection || collection->GetCount(&count) != S_OK) return 0;
    return count;
}

bool AddGraphicsObject(REGIONTYPE region, GRAPHICSOBJECTATTRIBUTE* record) {
    // A null record is refused before any package call.
    if (record == nullptr) return RefuseArgument();
    const IGraphicsCollectionPtr collection = FindGraphicsCollection(region);
    if (!collection) return false;
    LONG kind = 0;
    // The record's type must map to a package kind; otherwise the argument is refused before
    // anything is added.
    if (!PackageKind(record->type, kind)) return RefuseArgument();
    IGraphicsObjectPtr object;
    if (!PackageGave(collection->AddObject(kind, &object), object)) return false;
    ULONG id = 0;
    // The id is read only after every attribute has been written, and record->id is set only when
    // all of it succeeds.
    if (!WriteGraphicsRecord(*record, *object) || !PackageOk(object->GetId(&id))) {
        RemoveObject(*collection, *object);
        return false;
    }
    record->id = id;
    return true;
}

bool SetGraphicsObjectAttribute(GRAPHICSOBJECTATTRIBUTE* record) {
    if (record == nullptr) return RefuseArgument();
    const IGraphicsObjectPtr object = RecordObject(*record);
    return object && WriteGraphicsRecord(*record, *object);
}

bool DeleteGraphicsObject(GRAPHICSOBJECTATTRIBUTE* record) {
    if (record == nullptr) return RefuseArgument();
    const IGraphicsCollectionPtr collection = FindGraphicsCollection(record->region);
    // Deleting needs only the region and id from the record.
    return collection && PackageOk(collection->DeleteObject(record->id));
}

bool GetGraphicsObjectAttribute(REGIONTYPE region, UINT index, GRAPHICSOBJECTATTRIBUTE* record) {
    if (record == nullptr) return RefuseArgument();
    return ReadObjectAt(region, index, *record);
}

bool GetSerialNumberObjectAttribute(UINT index, SERIALNUMBERATTRIBUTE* record) {
    if (record == nullptr) return RefuseArgument();
    // The region comes from the record's embedded attribute, so the caller must set it before
    // calling, and the result is read into that same attribute.
    return ReadObjectAt(record->attribute.region, index, record->attribute);
}

}  // extern "C"
