// The root package object, its document, and the document's settings and
// envelope. Every operation returns an HRESULT (zero is success); objects come
// through out-pointers with one reference; strings come from the COM task
// allocator and the receiver frees them with CoTaskMemFree. On failure the
// thread's COM error information holds a description. Objects take no locks:
// their callers serialise the calls (the platform's run lock does).
#pragma once

#include "vqdlib/fwd.h"
#include "vqdlib/types.h"

// The root package object. It keeps one current document; Open and Save tie
// that document to a package file, which stays locked (see activation.h)
// until another file is opened, a new document is made or the root object is
// released.
struct IPackage : IUnknown {
    // Writes the current document to path atomically: the file at path is
    // either the previous one or the complete new one. Progress is reported
    // through the process's _SaveProgress entry point (see progress.h); a stop
    // request ends the save with E_ABORT and leaves the file as it was.
    virtual HRESULT Save(LPCWSTR path) = 0;
    // Reads the package file at path and makes it the current document.
    // Progress goes to _OpenProgress. A file that is not a package, of an
    // unknown format or damaged fails with VQD_E_BADFORMAT; a file open
    // elsewhere with VQD_E_INUSE; a stop request with E_ABORT. On failure the
    // current document and its file stay as they were.
    virtual HRESULT Open(LPCWSTR path) = 0;
    // The current document; S_OK with null before the first Open or
    // NewDocument.
    virtual HRESULT GetCurrentDocument(IDocument** document) = 0;
    // Replaces the current document by an empty one (reserved must be 0) and
    // gives it.
    virtual HRESULT NewDocument(LONG reserved, IDocument** document) = 0;

protected:
    ~IPackage() = default;
};
inline constexpr IID IID_IPackage{
    0x4aef5080, 0xc0f0, 0x45e4, {0x99, 0x24, 0x63, 0x93, 0x52, 0x9d, 0x22, 0x30}};
TOLVANE_DECLARE_IID(IPackage, IID_IPackage);

// A package document. Each operation gives the live object: changes through
// it are changes of the document.
//
// The creation accessors that the platform reads when it creates a package
// are, in its order: GetMails (the fourth), GetFormImages with its
// GetAddressLink (the third), GetPdfSources (the first) and GetAddressCsv
// (the second).
struct IDocument : IUnknown {
    virtual HRESULT GetSettings(ISettings** settings) = 0;
    virtual HRESULT GetEnvelope(IEnvelope** envelope) = 0;
    virtual HRESULT GetPdfSources(IPdfSourceList** sources) = 0;
    virtual HRESULT GetAddressCsv(ICsvHolder** holder) = 0;
    virtual HRESULT GetMails(IMailList** mails) = 0;
    // The form-image list, which also holds the graphics collections.
    virtual HRESULT GetFormImages(IGraphicsHost** host) = 0;

protected:
    ~IDocument() = default;
};
inline constexpr IID IID_IDocument{
    0xf7282e73, 0x74ea, 0x4dbb, {0xbc, 0x96, 0x95, 0x75, 0x9e, 0x01, 0xbf, 0xb3}};
TOLVANE_DECLARE_IID(IDocument, IID_IDocument);

// The settings of the mail run. Values are stored and returned unchanged.
// A new document has A4 enclosures, a 233 x 296 mm envelope sheet and zero
// for every other value.
struct ISettings : IUnknown {
    virtual HRESULT GetEnvelopePaper(PAPERSIZE* paper) = 0;
    virtual HRESULT SetEnvelopePaper(PAPERSIZE paper) = 0;
    virtual HRESULT GetEnclosurePaper(PAPERSIZE* paper) = 0;
    virtual HRESULT SetEnclosurePaper(PAPERSIZE paper) = 0;
    virtual HRESULT GetEnvelopeTray(INPUTTRAY* tray) = 0;
    virtual HRESULT SetEnvelopeTray(INPUTTRAY tray) = 0;
    virtual HRESULT GetEnclosureTray(INPUTTRAY* tray) = 0;
    virtual HRESULT SetEnclosureTray(INPUTTRAY tray) = 0;
    virtual HRESULT GetMedia(MEDIATYPE* media) = 0;
    virtual HRESULT SetMedia(MEDIATYPE media) = 0;
    virtual HRESULT GetDuplex(DUPLEXTYPE* duplex) = 0;
    virtual HRESULT SetDuplex(DUPLEXTYPE duplex) = 0;
    virtual HRESULT GetDocPattern(DOCPATTERNTYPE* pattern) = 0;
    virtual HRESULT SetDocPattern(DOCPATTERNTYPE pattern) = 0;
    virtual HRESULT GetVariablePattern(VARIABLEPATTERNTYPE* pattern) = 0;
    virtual HRESULT SetVariablePattern(VARIABLEPATTERNTYPE pattern) = 0;

protected:
    ~ISettings() = default;
};
inline constexpr IID IID_ISettings{
    0x7b6da1a5, 0x3913, 0x41e1, {0x8a, 0x08, 0xf4, 0x28, 0xaf, 0x0b, 0x67, 0x50}};
TOLVANE_DECLARE_IID(ISettings, IID_ISettings);

// The envelope's orientation and perforation, stored unchanged.
struct IEnvelope : IUnknown {
    virtual HRESULT GetOrientation(ORIENTATION* orientation) = 0;
    virtual HRESULT SetOrientation(ORIENTATION orientation) = 0;
    virtual HRESULT GetPerforation(PERFORATION* perforation) = 0;
    virtual HRESULT SetPerforation(PERFORATION perforation) = 0;

protected:
    ~IEnvelope() = default;
};
inline constexpr IID IID_IEnvelope{
    0xf314671c, 0xe397, 0x4451, {0x8b, 0x0c, 0x7a, 0xe0, 0xec, 0x64, 0xcd, 0xfc}};
TOLVANE_DECLARE_IID(IEnvelope, IID_IEnvelope);
