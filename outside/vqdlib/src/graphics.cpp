// The form-image list with its graphics collections, form images, graphics
// objects and colour values.
#include <algorithm>

#include "com/runtime.h"
#include "comobject.h"
#include "objects.h"

namespace vqd {
namespace {

// Holds its own copy of a colour value and is linked to no graphics object. Changing it affects a
// pen or fill only once it is passed to a setter such as SetPenColor or SetFillColor.
class ColorObject final : public ComObject<IGraphicsColor> {
public:
    explicit ColorObject(PKGCOLOR color) : m_color(color) {}

    const PKGCOLOR& color() const { return m_color; }

    HRESULT GetColor(PKGCOLOR* color) override {
        return GetValue("GraphicsColor.GetColor", m_color, color);
    }
    HRESULT SetColor(PKGCOLOR color) override {
        return SetValue("GraphicsColor.SetColor", m_color, color);
    }

private:
    PKGCOLOR m_color;
};

// Each call makes a separate object holding a copy, so two GetPenColor calls give two independent
// colours.
HRESULT GiveColor(const PKGCOLOR& color, IGraphicsColor** out) {
    if (!ClearOut(out)) return BadPointer();
    return Give(new ColorObject(color), out);
}

// Only colours made by this library are accepted. A null pointer or another IGraphicsColor
// implementation gives E_INVALIDARG, and field stays unchanged because ColorOf writes only on
// success.
HRESULT TakeColor(IGraphicsColor* color, PKGCOLOR& field) {
    if (!ColorOf(color, field)) return Fail(E_INVALIDARG, u"The colour is not a colour object");
    return S_OK;
}

// One wrapper serves all three interfaces over a GraphicsObject it shares with the collection's
// vector, so edits show in the document at once. No method here looks at kind, so every object
// exposes the shape and text properties. After DeleteObject removes the object, a wrapper still
// keeps it alive through its shared_ptr, but its edits no longer reach the collection.
class GraphicsObjectObject final
    : public ComObject<IGraphicsObject, IGraphicsShape, IGraphicsText> {
public:
    explicit GraphicsObjectObject(std::shared_ptr<GraphicsObject> object)
        : m_object(std::move(object)) {}

    HRESULT GetKind(LONG* kind) override {
        return GetValue("GraphicsObject.GetKind", o().kind, kind);
    }
    HRESULT GetId(ULONG* id) override { return GetValue("GraphicsObject.GetId", o().id, id); }
    HRESULT GetAuxiliary(ULONG* value) override {
        return GetValue("GraphicsObject.GetAuxiliary", o().auxiliary, value);
    }
    HRESULT SetAuxiliary(ULONG value) override {
        return SetValue("GraphicsObject.SetAuxiliary", o().auxiliary, value);
    }
    HRESULT GetRegion(REGIONTYPE* region) override {
        return GetValue("GraphicsObject.GetRegion", o().region, region);
    }
    HRESULT SetRegion(REGIONTYPE region) override {
        return SetValue("GraphicsObject.SetRegion", o().region, region);
    }
    HRESULT GetMatrix(PKGMATRIX* matrix) override {
        return GetValue("GraphicsObject.GetMatrix", o().matrix, matrix);
    }
    HRESULT SetMatrix(PKGMATRIX matrix) override {
        return SetValue("GraphicsObject.SetMatrix", o().matrix, matrix);
    }
    HRESULT GetPenWidth(double* width) override {
        return GetValue("GraphicsObject.GetPenWidth", o().penWidth, width);
    }
    HRESULT SetPenWidth(double width) override {
        return SetValue("GraphicsObject.SetPenWidth", o().penWidth, width);
    }
    HRESULT GetPenColor(IGraphicsColor** color) override {
        return Guard("GraphicsObject.GetPenColor", [&] { return GiveColor(o().pen, color); });
    }
    HRESULT SetPenColor(IGraphicsColor* color) override {
        return Guard("GraphicsObject.SetPenColor", [&] { return TakeColor(color, o().pen); });
    }
    HRESULT GetLineStyle(LONG* style) override {
        return GetValue("GraphicsObject.GetLineStyle", o().lineStyle, style);
    }
    HRESULT SetLineStyle(LONG style) override {
        return SetValue("GraphicsObject.SetLineStyle", o().lineStyle, style);
    }

    HRESULT GetRect(double* x, double* y, double* width, double* height) override {
        return Guard("GraphicsShape.GetRect", [&] {
            // All four pointers are checked before any is written, so a failure leaves every
            // output untouched.
            if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) {
                return BadPointer();
            }
            *x = o().rect.x;
            *y = o().rect.y;
            *width = o().rect.width;
            *height = o().rect.height;
            return S_OK;
        });
    }
    HRESULT SetRect(double x, double y, double width, double height) override {
        // The four values replace the stored rectangle together as one DBLRECT.
        return SetValue("GraphicsShape.SetRect", o().rect, DBLRECT{x, y, width, height});
    }
    HRESULT GetFillColor(IGraphicsColor** color) override {
        return Guard("GraphicsShape.GetFillColor", [&] { return GiveColor(o().fill, color); });
    }
    HRESULT SetFillColor(IGraphicsColor* color) override {
        return Guard("GraphicsShape.SetFillColor", [&] { return TakeColor(color, o().fill); });
    }

    HRESULT GetVerticalAlignment(LONG* alignment) override {
        return GetValue("GraphicsText.GetVerticalAlignment", o().vertical, alignment);
    }
    HRESULT SetVerticalAlignment(LONG alignment) override {
        return SetValue("GraphicsText.SetVerticalAlignment", o().vertical, alignment);
    }
    HRESULT GetHorizontalAlignment(LONG* alignment) override {
        return GetValue("GraphicsText.GetHorizontalAlignment", o().horizontal, alignment);
    }
    HRESULT SetHorizontalAlignment(LONG alignment) override {
        return SetValue("GraphicsText.SetHorizontalAlignment", o().horizontal, alignment);
    }
    HRESULT GetWritingDirection(LONG* direction) override {
        return GetValue("GraphicsText.GetWritingDirection", o().direction, direction);
    }
    HRESULT SetWritingDirection(LONG direction) override {
        return SetValue("GraphicsText.SetWritingDirection", o().direction, direction);
    }
    HRESULT GetText(LPWSTR* text) override {
        return Guard("GraphicsText.GetText", [&] { return GiveString(o().text, text); });
    }
    HRESULT SetText(LPCWSTR text) override {
        return SetValue("GraphicsText.SetText", o().text, TextArgument(text));
    }
    HRESULT GetFont(PKGFONT* font) override {
        return Guard("GraphicsText.GetFont", [&] {
            if (font == nullptr) return BadPointer();
            const Font& stored = o().font;
            WCHAR* face = nullptr;
            // The face string is made first; if that fails, *font is not written at all.
            if (const HRESULT hr = GiveString(stored.face, &face); FAILED(hr)) return hr;
            *font = PKGFONT{face,        stored.size,   stored.color,
                            stored.bold, stored.italic, stored.underline};
            return S_OK;
        });
    }
    HRESULT SetFont(const PKGFONT* font) override {
        return Guard("GraphicsText.SetFont", [&] {
            if (font == nullptr) return BadPointer();
            // The new Font is built in full before the assignment, so if building it throws while
            // converting the face, the stored font stays as it was.
            o().font =
                Font{TextArgument(font->face), font->size, font->color, font->bold, font->italic,
                     font->underline};
            return S_OK;
        });
    }
    HRESULT GetPrefix(LPWSTR* prefix) override {
        return Guard("GraphicsText.GetPrefix", [&] { return GiveString(o().prefix, prefix); });
    }
    HRESULT SetPrefix(LPCWSTR prefix) override {
        return SetValue("GraphicsText.SetPrefix", o().prefix, TextArgument(prefix));
    }
    HRESULT GetSuffix(LPWSTR* suffix) override {
        return Guard("GraphicsText.GetSuffix", [&] { return GiveString(o().suffix, suffix); });
    }
    HRESULT SetSuffix(LPCWSTR suffix) override {
        return SetValue("GraphicsText.SetSuffix", o().suffix, TextArgument(suffix));
    }

private:
    GraphicsObject& o() { return *m_object; }
    std::shared_ptr<GraphicsObject> m_object;
};

// Works on a reference to one of the document's graphics vectors, front or back. Every wrapper
// that GetFrontGraphics or GetBackGraphics makes over the same vector sees the same live contents.
class GraphicsCollectionObject final : public ComObject<IGraphicsCollection> {
public:
    GraphicsCollectionObject(DocumentPtr doc, GraphicsCollection& collection)
        : m_doc(std::move(doc)), m_objects(collection.objects) {}

    HRESULT FindObject(ULONG id, IGraphicsObject** object) override {
        return Guard("GraphicsCollection.FindObject", [&] {
            if (!ClearOut(object)) return BadPointer();
            // A linear search over the vector; the first object with the id is the one found.
            const auto it = Find(id);
            if (it == m_objects.end())
                return Fail(VQD_E_NOTFOUND, u"No graphics object has this id");
            // Each call makes a new wrapper, so two lookups of one id give two COM objects sharing
            // one GraphicsObject.
            return Give(new GraphicsObjectObject(*it), object);
        });
    }
    HRESULT GetObject(LONG index, IGraphicsObject** object) override {
        return Guard("GraphicsCollection.GetObject", [&] {
            if (!ClearOut(object)) return BadPointer();
            if (!InRange(index, m_objects.size())) return BadIndex();
            return Give(new GraphicsObjectObject(m_objects[index]), object);
        });
    }
    HRESULT AddObject(LONG kind, IGraphicsObject** object) override {
        return Guard("GraphicsCollection.AddObject", [&] {
            if (!ClearOut(object)) return BadPointer();
            auto added = std::make_shared<GraphicsObject>();
            // NewId returns 0 when the ids are used up. The check comes before push_back, so
            // nothing is added in that case.
            added->id = m_doc->NewId();
            if (added->id == 0) return Fail(E_FAIL, u"The document has used up its ids");
            // Only id and kind are set; every other field keeps the GraphicsObject defaults.
            added->kind = kind;
            m_objects.push_back(added);
            return Give(new GraphicsObjectObject(std::move(added)), object);
        });
    }
    HRESULT DeleteObject(ULONG id) override {
        return Guard("GraphicsCollection.DeleteObject", [&] {
            const auto it = Find(id);
            if (it == m_objects.end())
                return Fail(VQD_E_NOTFOUND, u"No graphics object has this id");
            // Wrappers already handed out keep the erased object alive through their shared_ptr.
            m_objects.erase(it);
            return S_OK;
        });
    }
    HRESULT NewColor(LONG reserved, IGraphicsColor** color) override {
        return Guard("GraphicsCollection.NewColor", [&] {
            if (reserved != 0) return Fail(E_INVALIDARG, u"The reserved argument must be 0");
            // The new colour is value-initialised with PKGCOLOR{} and belongs to no graphics
            // object until it is passed to a setter.
            return GiveColor(PKGCOLOR{}, color);
        });
    }
    HRESULT GetCount(LONG* count) override {
        return Guard("GraphicsCollection.GetCount", [&] {
            if (count == nullptr) return BadPointer();
            *count = static_cast<LONG>(m_objects.size());
            return S_OK;
        });
    }

private:
    // Returns end() when no object has the id, which FindObject and DeleteObject both test for.
    std::vector<std::shared_ptr<GraphicsObject>>::iterator Find(ULONG id) {
        return std::find_if(m_objects.begin(), m_objects.end(),
                            [id](const auto& object) { return object->id == id; });
    }
    DocumentPtr m_doc;  // keeps m_objects alive
    std::vector<std::shared_ptr<GraphicsObject>>& m_objects;
};

// Shares the FormImage with the document's formImages vector, so changes show in the document at
// once. A wrapper made before the image is deleted keeps the image alive.
class FormImageObject final : public ComObject<IFormImage> {
public:
    FormImageObject(DocumentPtr doc, std::shared_ptr<FormImage> image)
        : m_doc(std::move(doc)), m_image(std::move(image)) {}

    HRESULT GetId(ULONG* id) override { return GetValue("FormImage.GetId", m_image->id, id); }
    HRESULT GetRegion(REGIONTYPE* region) override {
        return GetValue("FormImage.GetRegion", m_image->region, region);
    }
    HRESULT SetRegion(REGIONTYPE region) override {
        return SetValue("FormImage.SetRegion", m_image->region, region);
    }
    HRESULT GetCutRect(DBLRECT* rect) override {
        return GetValue("FormImage.GetCutRect", m_image->cut, rect);
    }
    HRESULT SetCutRect(DBLRECT rect) override {
        return SetValue("FormImage.SetCutRect", m_image->cut, rect);
    }
    HRESULT GetPastingType(PASTINGTYPE* type) override {
        return GetValue("FormImage.GetPastingType", m_image->pasting, type);
    }
    HRESULT SetPastingType(PASTINGTYPE type) override {
        return SetValue("FormImage.SetPastingType", m_image->pasting, type);
    }
    HRESULT GetOffset(POINT_2D* offset) override {
        return GetValue("FormImage.GetOffset", m_image->offset, offset);
    }
    HRESULT SetOffset(POINT_2D offset) override {
        return SetValue("FormImage.SetOffset", m_image->offset, offset);
    }
    HRESULT GetPasteRect(DBLRECT* rect) override {
        return GetValue("FormImage.GetPasteRect", m_image->paste, rect);
    }
    HRESULT SetPasteRect(DBLRECT rect) override {
        return SetValue("FormImage.SetPasteRect", m_image->paste, rect);
    }
    HRESULT GetReferences(IContentList** references) override {
        return GiveNew("FormImage.GetReferences", references, [&] {
            // The list receives the image's shared_ptr together with the pointer to its refs, so
            // the pointer travels with its owner.
            return NewContentListObject(m_doc, {m_image, &m_image->refs});
        });
    }

private:
    DocumentPtr m_doc;
    std::shared_ptr<FormImage> m_image;
};

// Links the address data to the document's stored CSV by name only. SetSource records the CSV's
// name, and GetSource gives a source only while the stored CSV still has that name.
class AddressLinkObject final : public ComObject<IAddressLink> {
public:
    explicit AddressLinkObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT SetSource(ICsvItem* item) override {
        return Guard("AddressLink.SetSource", [&] {
            const auto node = CsvItemOf(item, *m_doc);
            // Only the node the document stores now in m_doc->csv is accepted, compared by
            // pointer; a null result or any other node is rejected.
            if (!node || node != m_doc->csv) {
                return Fail(E_INVALIDARG, u"The CSV is not the document's stored CSV");
            }
            m_doc->addressLink = node->name;
            return S_OK;
        });
    }
    HRESULT GetSource(ICsvItem** item) override {
        return Guard("AddressLink.GetSource", [&] {
            if (!ClearOut(item)) return BadPointer();
            const auto& csv = m_doc->csv;
            // Having no link is a success, with *item left as ClearOut set it. For example, a link
            // to a CSV named A, followed by a new stored CSV named B, returns S_OK and no item; a
            // new stored CSV again named A is returned.
            if (!csv || m_doc->addressLink != csv->name) return S_OK;
            return Give(NewCsvItemObject(m_doc, csv), item);
        });
    }

private:
    DocumentPtr m_doc;
};

// Gives access to the document's graphics: the form images kept in m_doc->formImages in list
// order, the front and back graphics collections, and the address link. Each of these is handed
// out as a new wrapper on every call.
class GraphicsHostObject final : public ComObject<IGraphicsHost> {
public:
    explicit GraphicsHostObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT GetImage(LONG index, IFormImage** image) override {
        return Guard("GraphicsHost.GetImage", [&] {
            if (!ClearOut(image)) return BadPointer();
            if (!InRange(index, images().size())) return BadIndex();
            return Give(new FormImageObject(m_doc, images()[index]), image);
        });
    }
    HRESULT AddImage(IFormImage** image) override {
        return Guard("GraphicsHost.AddImage", [&] {
            if (!ClearOut(image)) return BadPointer();
            auto added = std::make_shared<FormImage>();
            added->id = m_doc->NewId();
            if (added->id == 0) return Fail(E_FAIL, u"The document has used up its ids");
            images().push_back(added);
            return Give(new FormImageObject(m_doc, std::move(added)), image);
        });
    }
    HRESULT DeleteImage(LONG index) override {
        return Guard("GraphicsHost.DeleteImage", [&] {
            if (!InRange(index, images().size())) return BadIndex();
            // The images after the erased one shift down by one index.
            images().erase(images().begin() + index);
            return S_OK;
        });
    }
    HRESULT DeleteImageOfRegion(REGIONTYPE region) override {
        return Guard("GraphicsHost.DeleteImageOfRegion", [&] {
            // Only the first image with the region is removed; other images with the same region
            // stay.
            const auto it = FindRegion(region);
            if (it == images().end()) return NoImage();
            images().erase(it);
            return S_OK;
        });
    }
    HRESULT DeleteAllImages() override {
        return Guard("GraphicsHost.DeleteAllImages", [&] {
            // Form images already handed out stay alive through their shared_ptr but are no longer
            // in the document.
            images().clear();
            return S_OK;
        });
    }
    HRESULT FindImage(REGIONTYPE region, IFormImage** image) override {
        return Guard("GraphicsHost.FindImage", [&] {
            if (!ClearOut(image)) return BadPointer();
            const auto it = FindRegion(region);
            if (it == images().end()) return NoImage();
            return Give(new FormImageObject(m_doc, *it), image);
        });
    }
    HRESULT GetCount(LONG* count) override {
        return Guard("GraphicsHost.GetCount", [&] {
            if (count == nullptr) return BadPointer();
            *count = static_cast<LONG>(images().size());
            return S_OK;
        });
    }
    HRESULT GetFrontGraphics(IGraphicsCollection** collection) override {
        // Each call makes a new collection wrapper over the document's front vector; its m_doc
        // keeps that vector alive.
        return GiveNew("GraphicsHost.GetFrontGraphics", collection,
                       [&] { return new GraphicsCollectionObject(m_doc, m_doc->front); });
    }
    HRESULT GetBackGraphics(IGraphicsCollection** collection) override {
        // Each call makes a new collection wrapper over the back vector, with the same lifetime
        // rule as GetFrontGraphics.
        return GiveNew("GraphicsHost.GetBackGraphics", collection,
                       [&] { return new GraphicsCollectionObject(m_doc, m_doc->back); });
    }
    HRESULT GetAddressLink(IAddressLink** link) override {
        return GiveNew("GraphicsHost.GetAddressLink", link,
                       [&] { return new AddressLinkObject(m_doc); });
    }

private:
    // A reference into the document, so every change goes straight into formImages.
    std::vector<std::shared_ptr<FormImage>>& images() { return m_doc->formImages; }
    std::vector<std::shared_ptr<FormImage>>::iterator FindRegion(REGIONTYPE region) {
        return std::find_if(images().begin(), images().end(),
                            [region](const auto& image) { return image->region == region; });
    }
    static HRESULT NoImage() { return Fail(VQD_E_NOTFOUND, u"The region has no form image"); }
    DocumentPtr m_doc;
};

}  // namespace

IGraphicsHost* NewGraphicsHostObject(DocumentPtr doc) {
    return new GraphicsHostObject(std::move(doc));
}

// No document check is made here, unlike MailOf: colours hold plain values, so a colour from any
// document is accepted.
bool ColorOf(IGraphicsColor* color, PKGCOLOR& value) {
    const auto* object = dynamic_cast<ColorObject*>(color);
    if (object == nullptr) return false;
    value = object->color();
    return true;
}

}  // namespace vqd
