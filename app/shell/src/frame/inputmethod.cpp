/*
 * Connects a callback to the native GTK entry inside a wxComboBox, so the callback hears every
 * pre-edit change of an input method and is told whether pre-edit text is still present.
 */
#include "frame/inputmethod.h"

#include <glib-object.h>
#include <wx/combobox.h>

#include <utility>

namespace shell {

namespace {

using Watcher = std::function<void(bool composing)>;

// Reaches the entry the toolkit keeps for the box.
class EntryOf final : public wxComboBox {
public:
    // A class derived from wxComboBox may name the protected member m_entry, so the
    // pointer-to-member formed here lets Of read that member from any box.
    static GtkEntry* Of(const wxComboBox& box) { return box.*(&EntryOf::m_entry); }
};

void OnPreeditChanged(GtkEntry* /*entry*/, const char* preedit, gpointer data) {
    (*static_cast<Watcher*>(data))(preedit != nullptr && *preedit != '\0');
}

// Runs when the signal handler is disconnected, and deletes the heap copy of the callback that was
// passed as user data.
void DeleteWatcher(gpointer data, GClosure* /*closure*/) {
    delete static_cast<Watcher*>(data);
}

}  // namespace

void WatchComposition(wxComboBox& box, std::function<void(bool composing)> composing) {
    void* entry = NativeEntry(box);
    if (entry == nullptr) return;
    g_signal_connect_data(entry, "preedit-changed", G_CALLBACK(OnPreeditChanged),
                          new Watcher(std::move(composing)), &DeleteWatcher, G_CONNECT_DEFAULT);
}

void* NativeEntry(wxComboBox& box) {
    return EntryOf::Of(box);
}

}  // namespace shell
