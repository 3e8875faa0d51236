// The document and its settings and envelope objects.
#include "comobject.h"
#include "objects.h"

namespace vqd {
namespace {

// Each accessor reads or writes one field of the Settings record inside the document it was made
// from; values go in unchecked, so any 32-bit enum value or any paper size is stored as given.
class SettingsObject final : public ComObject<ISettings> {
public:
    // GetSettings makes a new settings object on each call, so several can exist for one document,
    // and all of them work on the same record through their DocumentPtr.
    explicit SettingsObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT GetEnvelopePaper(PAPERSIZE* paper) override {
        // The operation name is also the failure-injection point that Guard checks, so renaming it
        // changes which injected failures reach this call; a null paper gives E_POINTER.
        return GetValue("Settings.GetEnvelopePaper", s().envelopePaper, paper);
    }
    HRESULT SetEnvelopePaper(PAPERSIZE paper) override {
        // The whole record is copied, code and sizes alike, with no check that the width and
        // height match the code.
        return SetValue("Settings.SetEnvelopePaper", s().envelopePaper, paper);
    }
    HRESULT GetEnclosurePaper(PAPERSIZE* paper) override {
        return GetValue("Settings.GetEnclosurePaper", s().enclosurePaper, paper);
    }
    HRESULT SetEnclosurePaper(PAPERSIZE paper) override {
        return SetValue("Settings.SetEnclosurePaper", s().enclosurePaper, paper);
    }
    HRESULT GetEnvelopeTray(INPUTTRAY* tray) override {
        return GetValue("Settings.GetEnvelopeTray", s().envelopeTray, tray);
    }
    HRESULT SetEnvelopeTray(INPUTTRAY tray) override {
        return SetValue("Settings.SetEnvelopeTray", s().envelopeTray, tray);
    }
    HRESULT GetEnclosureTray(INPUTTRAY* tray) override {
        return GetValue("Settings.GetEnclosureTray", s().enclosureTray, tray);
    }
    HRESULT SetEnclosureTray(INPUTTRAY tray) override {
        return SetValue("Settings.SetEnclosureTray", s().enclosureTray, tray);
    }
    HRESULT GetMedia(MEDIATYPE* media) override {
        return GetValue("Settings.GetMedia", s().media, media);
    }
    HRESULT SetMedia(MEDIATYPE media) override {
        return SetValue("Settings.SetMedia", s().media, media);
    }
    HRESULT GetDuplex(DUPLEXTYPE* duplex) override {
        return GetValue("Settings.GetDuplex", s().duplex, duplex);
    }
    HRESULT SetDuplex(DUPLEXTYPE duplex) override {
        return SetValue("Settings.SetDuplex", s().duplex, duplex);
    }
    HRESULT GetDocPattern(DOCPATTERNTYPE* pattern) override {
        return GetValue("Settings.GetDocPattern", s().docPattern, pattern);
    }
    HRESULT SetDocPattern(DOCPATTERNTYPE pattern) override {
        return SetValue("Settings.SetDocPattern", s().docPattern, pattern);
    }
    HRESULT GetVariablePattern(VARIABLEPATTERNTYPE* pattern) override {
        return GetValue("Settings.GetVariablePattern", s().variablePattern, pattern);
    }
    HRESULT SetVariablePattern(VARIABLEPATTERNTYPE pattern) override {
        return SetValue("Settings.SetVariablePattern", s().variablePattern, pattern);
    }

private:
    // Reads through m_doc on each call instead of keeping a copy, so a change made through another
    // object on the same document shows here.
    Settings& s() { return m_doc->settings; }
    DocumentPtr m_doc;
};

// Orientation and perforation are kept in the document's Settings record, so this object and a
// settings object edit the same record.
class EnvelopeObject final : public ComObject<IEnvelope> {
public:
    explicit EnvelopeObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT GetOrientation(ORIENTATION* orientation) override {
        return GetValue("Envelope.GetOrientation", m_doc->settings.orientation, orientation);
    }
    HRESULT SetOrientation(ORIENTATION orientation) override {
        return SetValue("Envelope.SetOrientation", m_doc->settings.orientation, orientation);
    }
    HRESULT GetPerforation(PERFORATION* perforation) override {
        return GetValue("Envelope.GetPerforation", m_doc->settings.perforation, perforation);
    }
    HRESULT SetPerforation(PERFORATION perforation) override {
        return SetValue("Envelope.SetPerforation", m_doc->settings.perforation, perforation);
    }

private:
    DocumentPtr m_doc;
};

// Each Get call builds a fresh wrapper around m_doc rather than returning a cached one, so two
// calls give two distinct objects over the same data.
class DocumentObject final : public ComObject<IDocument> {
public:
    explicit DocumentObject(DocumentPtr doc) : m_doc(std::move(doc)) {}

    HRESULT GetSettings(ISettings** settings) override {
        // GiveNew clears the out-pointer before it runs the maker inside Guard, so a bad_alloc
        // from new ends as E_OUTOFMEMORY with settings left null; the new object's starting count
        // of one is the reference the caller receives.
        return GiveNew("Document.GetSettings", settings, [&] { return new SettingsObject(m_doc); });
    }
    HRESULT GetEnvelope(IEnvelope** envelope) override {
        return GiveNew("Document.GetEnvelope", envelope, [&] { return new EnvelopeObject(m_doc); });
    }
    HRESULT GetPdfSources(IPdfSourceList** sources) override {
        return GiveNew("Document.GetPdfSources", sources,
                       [&] { return NewPdfSourceListObject(m_doc); });
    }
    HRESULT GetAddressCsv(ICsvHolder** holder) override {
        return GiveNew("Document.GetAddressCsv", holder, [&] { return NewCsvHolderObject(m_doc); });
    }
    HRESULT GetMails(IMailList** mails) override {
        return GiveNew("Document.GetMails", mails, [&] { return NewMailListObject(m_doc); });
    }
    HRESULT GetFormImages(IGraphicsHost** host) override {
        return GiveNew("Document.GetFormImages", host,
                       [&] { return NewGraphicsHostObject(m_doc); });
    }

private:
    DocumentPtr m_doc;
};

}  // namespace

// The one way to make a document object from outside this file; the caller gets it with one
// reference and must release it.
IDocument* NewDocumentObject(DocumentPtr doc) {
    return new DocumentObject(std::move(doc));
}

}  // namespace vqd
