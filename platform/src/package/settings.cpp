// The package settings exports. Every one takes the same steps: the handle
// (and, for media and duplex, the kind) is checked; the package context is
// made; the current document gives its settings or envelope object; the
// remaining checks run; then the package call.
#include "piececore/settings.h"

#include "mails/mails.h"
#include "package/packagecall.h"
#include "package/packagecontext.h"

namespace piececore {

namespace {

// Only these two kinds have their own paper and tray settings; any other kind is refused with (1,
// 4).
bool IsPaperKind(MAILPAGETYPE kind) {
    return kind == MAILPAGETYPE_ENVELOPE || kind == MAILPAGETYPE_ENCLOSURE;
}

// The object that holds a setting, or null with the pair recorded (none when
// there is no current document). valueAllowed is checked once the context
// is made.
template <typename Holder, typename Get>
com::ptr<Holder> HolderOf(PackageHandle handle, bool argumentsAllowed, bool valueAllowed, Get get) {
    // Refused with (1, 4) before the context is made, so a null handle or null out pointer never
    // activates the package library.
    if (handle == nullptr || !argumentsAllowed) {
        RefuseArgument();
        return nullptr;
    }
    if (EnsurePackageContext() == nullptr) return nullptr;
    if (!valueAllowed) {
        RefuseArgument();
        return nullptr;
    }
    const IDocumentPtr document = GetCurrentDocument();
    // With no document the export gives false with no error recorded.
    if (!document) return nullptr;
    com::ptr<Holder> holder;
    // get points to an IDocument getter. A success that gives no holder still fails, with (7,
    // E_POINTER).
    if (!PackageGave(((*document).*get)(&holder), holder)) return nullptr;
    return holder;
}

ISettingsPtr SettingsOf(PackageHandle handle, bool argumentsAllowed = true) {
    return HolderOf<ISettings>(handle, argumentsAllowed, true, &IDocument::GetSettings);
}

IEnvelopePtr EnvelopeOf(PackageHandle handle, bool argumentsAllowed, bool valueAllowed = true) {
    return HolderOf<IEnvelope>(handle, argumentsAllowed, valueAllowed, &IDocument::GetEnvelope);
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool GetPageSize(PackageHandle handle, MAILPAGETYPE kind, PAPERSIZE* size) {
    // A null size is refused inside SettingsOf. The kind is checked only after the settings object
    // has been fetched.
    const ISettingsPtr settings = SettingsOf(handle, size != nullptr);
    if (!settings) return false;
    if (!IsPaperKind(kind)) return RefuseArgument();
    // The library fills a record that starts with the caller's code and height.
    PAPERSIZE paper{size->code, 0.0, size->height};
    const HRESULT hr = kind == MAILPAGETYPE_ENVELOPE ? settings->GetEnvelopePaper(&paper)
                                                     : settings->GetEnclosurePaper(&paper);
    if (!PackageOk(hr)) return false;
    *size = paper;
    return true;
}

bool SetPageSize(PackageHandle handle, MAILPAGETYPE kind, PAPERSIZE size) {
    const ISettingsPtr settings = SettingsOf(handle);
    if (!settings) return false;
    if (!IsPaperKind(kind)) return RefuseArgument();
    return PackageOk(kind == MAILPAGETYPE_ENVELOPE ? settings->SetEnvelopePaper(size)
                                                   : settings->SetEnclosurePaper(size));
}

bool GetMailInputTray(PackageHandle handle, MAILPAGETYPE kind, INPUTTRAY* tray) {
    const ISettingsPtr settings = SettingsOf(handle, tray != nullptr);
    if (!settings) return false;
    if (!IsPaperKind(kind)) return RefuseArgument();
    return PackageOk(kind == MAILPAGETYPE_ENVELOPE ? settings->GetEnvelopeTray(tray)
                                                   : settings->GetEnclosureTray(tray));
}

bool SetMailInputTray(PackageHandle handle, MAILPAGETYPE kind, INPUTTRAY tray) {
    const ISettingsPtr settings = SettingsOf(handle);
    if (!settings) return false;
    if (!IsPaperKind(kind)) return RefuseArgument();
    return PackageOk(kind == MAILPAGETYPE_ENVELOPE ? settings->SetEnvelopeTray(tray)
                                                   : settings->SetEnclosureTray(tray));
}

// Media and duplex exist only for enclosures: an envelope kind is refused like a null pointer,
// before any context is made.
bool GetMediaType(PackageHandle handle, MAILPAGETYPE kind, MEDIATYPE* media) {
    const ISettingsPtr settings =
        SettingsOf(handle, kind == MAILPAGETYPE_ENCLOSURE && media != nullptr);
    return settings && PackageOk(settings->GetMedia(media));
}

bool SetMediaType(PackageHandle handle, MAILPAGETYPE kind, MEDIATYPE media) {
    const ISettingsPtr settings = SettingsOf(handle, kind == MAILPAGETYPE_ENCLOSURE);
    return settings && PackageOk(settings->SetMedia(media));
}

bool GetDuplex(PackageHandle handle, MAILPAGETYPE kind, DUPLEXTYPE* duplex) {
    const ISettingsPtr settings =
        SettingsOf(handle, kind == MAILPAGETYPE_ENCLOSURE && duplex != nullptr);
    return settings && PackageOk(settings->GetDuplex(duplex));
}

bool SetDuplex(PackageHandle handle, MAILPAGETYPE kind, DUPLEXTYPE duplex) {
    const ISettingsPtr settings = SettingsOf(handle, kind == MAILPAGETYPE_ENCLOSURE);
    if (!settings) return false;
    // The range is checked after the settings are fetched. A value outside it records (1, 4) and
    // nothing is set.
    if (duplex < DUPLEXTYPE_NONE || duplex > DUPLEXTYPE_2) return RefuseArgument();
    return PackageOk(settings->SetDuplex(duplex));
}

bool GetDocPattern(PackageHandle handle, DOCPATTERNTYPE* pattern) {
    const ISettingsPtr settings = SettingsOf(handle, pattern != nullptr);
    return settings && PackageOk(settings->GetDocPattern(pattern));
}

bool SetDocPattern(PackageHandle handle, DOCPATTERNTYPE pattern) {
    const ISettingsPtr settings = SettingsOf(handle);
    if (!settings) return false;
    // As with duplex, the context exists by the time an out-of-range pattern is refused.
    if (pattern < DOCPATTERNTYPE_VARIABLE_MAIL || pattern > DOCPATTERNTYPE_ADDRESS_LIST) {
        return RefuseArgument();
    }
    return PackageOk(settings->SetDocPattern(pattern));
}

bool GetVariablePattern(PackageHandle handle, VARIABLEPATTERNTYPE* pattern) {
    const ISettingsPtr settings = SettingsOf(handle, pattern != nullptr);
    return settings && PackageOk(settings->GetVariablePattern(pattern));
}

bool SetVariablePattern(PackageHandle handle, VARIABLEPATTERNTYPE pattern) {
    const ISettingsPtr settings = SettingsOf(handle);
    if (!settings) return false;
    // Unlike the other setters, an unknown pattern is not refused. It is stored as
    // VARIABLEPATTERNTYPE_NONE, and the call can still succeed.
    const bool known =
        pattern >= VARIABLEPATTERNTYPE_HEAD1 && pattern <= VARIABLEPATTERNTYPE_HEAD2_TAIL2;
    return PackageOk(settings->SetVariablePattern(known ? pattern : VARIABLEPATTERNTYPE_NONE));
}

bool GetEnvOrientation(PackageHandle handle, ORIENTATION* orientation) {
    const IEnvelopePtr envelope = EnvelopeOf(handle, orientation != nullptr);
    if (!envelope || !PackageOk(envelope->GetOrientation(orientation))) return false;
    // The stored value stays in the caller's place even when it is refused.
    if (*orientation != ORIENTATION_PORTRAIT && *orientation != ORIENTATION_LANDSCAPE) {
        return RefuseArgument();
    }
    return true;
}

bool SetEnvOrientation(PackageHandle handle, ORIENTATION orientation) {
    // An unknown orientation still makes the context first. EnvelopeOf then refuses it with (1,
    // 4).
    const bool known = orientation == ORIENTATION_PORTRAIT || orientation == ORIENTATION_LANDSCAPE;
    const IEnvelopePtr envelope = EnvelopeOf(handle, true, known);
    return envelope && PackageOk(envelope->SetOrientation(orientation));
}

bool GetPerforation(PackageHandle handle, PERFORATION* perforation) {
    const IEnvelopePtr envelope = EnvelopeOf(handle, perforation != nullptr);
    // The value is read into a local first. A stored value other than PERFORATION_1 or
    // PERFORATION_2 reaches the caller as PERFORATION_0.
    PERFORATION stored = PERFORATION_0;
    if (!envelope || !PackageOk(envelope->GetPerforation(&stored))) return false;
    *perforation = stored == PERFORATION_1 || stored == PERFORATION_2 ? stored : PERFORATION_0;
    return true;
}

bool SetPerforation(PackageHandle handle, PERFORATION perforation) {
    // The Get side maps any stored value outside this range back to PERFORATION_0.
    const bool known = perforation >= PERFORATION_0 && perforation <= PERFORATION_2;
    const IEnvelopePtr envelope = EnvelopeOf(handle, true, known);
    return envelope && PackageOk(envelope->SetPerforation(perforation));
}

bool GetMailsAllPageCount(PackageHandle handle, int* count) {
    // Checked without making the context, unlike the other exports here.
    if (handle == nullptr || count == nullptr) return RefuseArgument();
    // The sum makes the context itself; -1 is stored whatever failed.
    *count = SumMailPageCounts();
    // True for any sum other than -1.
    return *count != -1;
}

}  // extern "C"
