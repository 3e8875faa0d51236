// The tray settings dialog's window over its model: the envelope tray, the
// trays of the first six enclosure sheets and the enclosure media.
#pragma once

#include "dialogs/documentdialog.h"
#include "dialogs/traysettings.h"

class IMessageBox;

namespace dialogs {

inline constexpr UINT IDD_TRAY_SETTINGS = 9100;

class CTraySettingDialog final : public DocumentDialog {
public:
    // The caller sets the model's inputs before Create and reads its results
    // after IDOK.
    CTraySettingDialog(CTraySettingModel& model, ITraySource& source, IMessageBox& messages)
        : m_model(model), m_source(source), m_messages(messages) {}

    // Loads template 9100 and shows the trays in force.
    bool Create(wxWindow* parent);

private:
    void ShowModel();
    void OnOk();
    void OnPaint();

    CTraySettingModel& m_model;
    ITraySource& m_source;
    IMessageBox& m_messages;
};

}  // namespace dialogs
