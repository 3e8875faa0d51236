// The ribbon's galleries, list and menu buttons and the text combo box.
//
// Each reports the user's choice as described in element.h: a gallery or a
// list button sends its command id with the chosen item's index as the
// event's int; the text combo box sends its command id with its text after
// each change; the menu button's menu sends the chosen menu command itself.
//
// The toolkit's popups and galleries offer no Left and Right navigation to
// take away, so those keys do nothing in them already.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/gallery.h>

#include <string>
#include <vector>

#include "fennocshell/ribbon/element.h"

class wxComboBox;
class wxStaticText;

namespace shell::ribbon {

// A transparent square, the icon of a button that has none.
wxBitmap BlankIcon(int side);
// Pictures of equal width cut from one bitmap, left to right.
std::vector<wxBitmap> SplitPictures(const wxBitmap& strip, int pictureWidth);

// A gallery of pictures shown in the panel as a grid.
class CRibbonGallery : public wxRibbonGallery, public CRibbonElement {
public:
    CRibbonGallery(wxWindow* parent, int commandId, const wxBitmap& palette, int pictureWidth);
    wxWindow* Window() override { return this; }
    [[nodiscard]] bool HasMenu() const { return GetCount() > 0; }
    // The index of the chosen picture, -1 for none.
    [[nodiscard]] int Selected() const;
    void Select(int index);
    // The drop-down of every picture, three a row; a click chooses one.
    void ShowPopup();
    [[nodiscard]] const std::vector<wxBitmap>& Pictures() const { return m_pictures; }
    // The user's choice of a picture: selected and sent as the command.
    void Choose(int index);

protected:
    // Disabled, the gallery shows its pictures greyed.
    void DoEnable(bool enable) override;

private:
    void OnSelected(wxRibbonGalleryEvent& event);
    // The pictures again, greyed or not, the selection kept.
    void ShowPictures(bool greyed);

    std::vector<wxBitmap> m_pictures;
};

// Where a list button draws each item's picture.
enum class PicturePlace { Above, Left, Right };

// A button whose drop-down lists its items as text with an optional picture.
class CRibbonListButton : public wxRibbonButtonBar, public CRibbonElement {
public:
    CRibbonListButton(wxWindow* parent, int commandId, const wxString& text,
                      const wxBitmap& smallImage, const wxBitmap& pictures, int pictureWidth,
                      std::vector<wxString> labels, PicturePlace place);
    wxWindow* Window() override { return this; }
    [[nodiscard]] wxString Label() const override { return m_text; }

    [[nodiscard]] std::size_t ItemCount() const { return m_labels.size(); }
    [[nodiscard]] const wxBitmap* Picture(std::size_t index) const;
    [[nodiscard]] const wxString& Label(std::size_t index) const { return m_labels.at(index); }
    [[nodiscard]] PicturePlace Place() const { return m_place; }
    [[nodiscard]] wxSize ItemSize(wxDC& dc) const;
    // Draws item index into rect (the drop-down's rows call it).
    void DrawItem(wxDC& dc, const wxRect& rect, std::size_t index, bool highlighted) const;

    [[nodiscard]] int Selected() const { return m_selected; }
    void Select(int index) { m_selected = index; }
    // The user chose an item: it becomes the selected one and the command runs.
    void Choose(int index);
    void Clear();
    // Shows the drop-down under the button.
    void ShowPopup();

private:
    wxString m_text;
    std::vector<wxBitmap> m_pictures;
    std::vector<wxString> m_labels;
    int m_pictureWidth;
    PicturePlace m_place;
    int m_selected = -1;
};

// A menu button that drops down a menu of the language library.
class CRibbonPopMenuButton : public wxRibbonButtonBar, public CRibbonElement {
public:
    CRibbonPopMenuButton(wxWindow* parent, int commandId, const wxString& text,
                         const wxBitmap& largeImage, unsigned menuId);
    wxWindow* Window() override { return this; }
    [[nodiscard]] wxString Label() const override { return m_text; }
    [[nodiscard]] unsigned MenuId() const { return m_menuId; }
    void ShowPopup();

private:
    wxString m_text;
    unsigned m_menuId;
};

// A combo box of free text with a history; its edit exists from creation,
// so its text can be set before the ribbon shows it.
class CRibbonTextEditComboBox : public wxPanel, public CRibbonElement {
public:
    // When the box sends its command: at each change of its text, or once
    // the text is entered (Return, a choice from the list, or the box left
    // with a text it has not sent).
    enum class Sends { EachChange, WhenEntered };

    CRibbonTextEditComboBox(wxWindow* parent, int commandId, int width, const wxString& label,
                            const std::vector<std::u16string>& history,
                            Sends sends = Sends::EachChange);
    wxWindow* Window() override { return this; }
    [[nodiscard]] wxString Label() const override { return m_label; }
    [[nodiscard]] wxComboBox* Combo() const { return m_combo; }
    // Widens the box, when needed, to show its widest entry whole.
    void FitEntries();
    // Widens the box, when needed, to show the text whole in its edit.
    void FitText(const wxString& text);
    [[nodiscard]] std::u16string Text() const;
    // Sets the text without sending the command.
    void SetEditText(const std::u16string& text);
    // The list: an empty item, then the history's texts; the text stays.
    void SetHistory(const std::vector<std::u16string>& history);

protected:
    // The label readable while disabled.
    void DoEnable(bool enable) override;

private:
    void WidenTo(int width);
    void Send();

    wxString m_label;
    wxComboBox* m_combo;
    // The text last sent or set, for a box that sends when entered.
    wxString m_sent;
};

}  // namespace shell::ribbon
