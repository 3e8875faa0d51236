// The context category of a selected address block, driven through the
// display as a person does: each element clicked, its drop-down shown and
// its entry clicked or keyed, its box typed into.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/popupwin.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/envimagedialog.h"
#include "document/fennocdoc.h"
#include "document/marks.h"
#include "envelopemailsapp.h"
#include "fennocshell/commands/ribbonrefresh.h"
#include "fennocshell/commandtable.h"
#include "fennocshell/numedit.h"
#include "fennocshell/ribbon/colorbutton.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/fennocribbonbar.h"
#include "frame/mainframe.h"
#include "frame/ribbonfontcombo.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "piececore/units.h"
#include "pointerhand.h"
#include "testsupport/pdf_facts.h"
#include "views/mainview.h"

namespace {

using framedriver::Settle;
using namespace shell::ribbon;

// How long a drop-down may take to show after the click that opens it.
constexpr std::chrono::seconds kPopupWait{20};

template <typename T>
T& Element(CMainFrame& frame, int id) {
    auto* element = dynamic_cast<T*>(shell::FindElement(&frame, id));
    if (element == nullptr) throw std::runtime_error("no element " + std::to_string(id));
    return *element;
}

void Click(wxWindow& window, wxPoint client) {
    ASSERT_TRUE(framedriver::ClickByHand(window.ClientToScreen(client)))
        << "the display took no click";
}

void Keys(const std::vector<unsigned long>& keys) {
    ASSERT_TRUE(framedriver::KeysByHand(keys)) << "the display took no keys";
}

// The context category brought up, its tab clicked when another shows.
void ShowContextCategory(CMainFrame& frame, wxWindow& element) {
    if (!element.IsShownOnScreen()) {
        ASSERT_NO_FATAL_FAILURE(framedriver::ClickRibbonTab(frame, shell::CATEGORY_CONTEXT));
    }
    ASSERT_TRUE(element.IsShownOnScreen()) << "the context category shows no such element";
    ASSERT_TRUE(element.IsEnabled()) << "the element is disabled";
}

// The drop-down of owner that shows, once it shows.
wxPopupTransientWindow* ShownPopup(wxWindow& owner) {
    wxPopupTransientWindow* shown = nullptr;
    windowtest::PumpUntil(
        [&] {
            for (wxWindow* child : owner.GetChildren()) {
                auto* popup = dynamic_cast<wxPopupTransientWindow*>(child);
                if (popup != nullptr && popup->IsShownOnScreen()) shown = popup;
            }
            return shown != nullptr;
        },
        kPopupWait);
    return shown;
}

// The first window of class T under root.
template <typename T>
T* FindUnder(wxWindow& root) {
    for (wxWindow* child : root.GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = FindUnder<T>(*child)) return found;
    }
    return nullptr;
}

// The middle of the first place of the window (within the part given, else
// anywhere) whose pixels match the picture's opaque ones.
std::optional<wxPoint> FindPicture(wxWindow& window, const wxBitmap& picture, wxRect within = {}) {
    const wxImage shown = windowtest::ShownPixels(window);
    const wxImage wanted = picture.ConvertToImage();
    if (within.IsEmpty()) within = wxRect(shown.GetSize());
    within.Intersect(wxRect(shown.GetSize()));
    const auto opaque = [&](int x, int y) {
        return (!wanted.HasAlpha() || wanted.GetAlpha(x, y) == 255) &&
               (!wanted.HasMask() || !wanted.IsTransparent(x, y));
    };
    const auto same = [](unsigned char a, unsigned char b) { return std::abs(a - b) <= 8; };
    const auto matches = [&](int left, int top) {
        for (int y = 0; y < wanted.GetHeight(); ++y) {
            for (int x = 0; x < wanted.GetWidth(); ++x) {
                if (!opaque(x, y)) continue;
                if (!same(shown.GetRed(left + x, top + y), wanted.GetRed(x, y)) ||
                    !same(shown.GetGreen(left + x, top + y), wanted.GetGreen(x, y)) ||
                    !same(shown.GetBlue(left + x, top + y), wanted.GetBlue(x, y))) {
                    return false;
                }
            }
        }
        return true;
    };
    for (int top = within.y; top + wanted.GetHeight() <= within.GetBottom() + 1; ++top) {
        for (int left = within.x; left + wanted.GetWidth() <= within.GetRight() + 1; ++left) {
            if (matches(left, top)) {
                return wxPoint(left + wanted.GetWidth() / 2, top + wanted.GetHeight() / 2);
            }
        }
    }
    return std::nullopt;
}

// The centre of the first square of 5 x 5 pixels of the colour (0x00BBGGRR)
// in the window.
std::optional<wxPoint> FindColour(wxWindow& window, long colour) {
    const wxImage shown = windowtest::ShownPixels(window);
    const wxColour wanted = FromColourRef(colour);
    const auto is = [&](int x, int y) {
        return shown.GetRed(x, y) == wanted.Red() && shown.GetGreen(x, y) == wanted.Green() &&
               shown.GetBlue(x, y) == wanted.Blue();
    };
    for (int top = 0; top + 5 <= shown.GetHeight(); ++top) {
        for (int left = 0; left + 5 <= shown.GetWidth(); ++left) {
            bool square = true;
            for (int i = 0; square && i < 25; ++i) square = is(left + i % 5, top + i / 5);
            if (square) return wxPoint(left + 2, top + 2);
        }
    }
    return std::nullopt;
}

// The place find gives once the window shows it (a drop-down is painted
// some time after it opens); none when it does not within the wait.
std::optional<wxPoint> AwaitPlace(const std::function<std::optional<wxPoint>()>& find) {
    std::optional<wxPoint> place;
    windowtest::PumpUntil([&] { return (place = find()).has_value(); }, kPopupWait);
    return place;
}

// A click on the drop-down part of the element's button: the lower part of
// a large button, the arrow at the right of a small one.
void ClickDropDown(CMainFrame& frame, wxRibbonButtonBar& bar, int id) {
    ASSERT_NO_FATAL_FAILURE(ShowContextCategory(frame, bar));
    Settle();
    const wxRect rect = bar.GetItemRect(id);
    ASSERT_FALSE(rect.IsEmpty());
    const wxPoint at = rect.height >= 40 ? wxPoint(rect.x + rect.width / 2, rect.GetBottom() - 6)
                                         : wxPoint(rect.GetRight() - 4, rect.y + rect.height / 2);
    Click(bar, at);
}

// The colour button's palette dropped down and the colour's box clicked.
void ChooseColour(CMainFrame& frame, int id, long colour) {
    auto& button = Element<ExtraMFCRibbonColorButton>(frame, id);
    ASSERT_NO_FATAL_FAILURE(ClickDropDown(frame, button, id));
    wxPopupTransientWindow* palette = ShownPopup(button);
    ASSERT_NE(palette, nullptr) << "no palette drops down";
    const std::optional<wxPoint> box = AwaitPlace([&] { return FindColour(*palette, colour); });
    ASSERT_TRUE(box) << "the palette shows no box of colour " << std::hex << colour;
    Click(*palette, *box);
}

// The list button's drop-down shown and its row clicked on its picture.
void ChooseRow(CMainFrame& frame, int id, int row) {
    auto& button = Element<CRibbonListButton>(frame, id);
    const wxBitmap* picture = button.Picture(static_cast<std::size_t>(row));
    ASSERT_NE(picture, nullptr) << "row " << row << " has no picture";
    ASSERT_NO_FATAL_FAILURE(ClickDropDown(frame, button, id));
    wxPopupTransientWindow* popup = ShownPopup(button);
    ASSERT_NE(popup, nullptr) << "no list drops down";
    auto* rows = FindUnder<wxVListBox>(*popup);
    ASSERT_NE(rows, nullptr);
    const wxRect item = rows->GetItemRect(static_cast<std::size_t>(row));
    const std::optional<wxPoint> place =
        AwaitPlace([&] { return FindPicture(*rows, *picture, item); });
    ASSERT_TRUE(place) << "the list shows no row " << row;
    Click(*rows, *place);
}

// The colour button's palette dropped down and its automatic entry clicked
// ("Automatic" of the text, "No Color" of the fill and the line): the band
// above the colour boxes, or the one above the button for further colours.
void ChooseAutomatic(CMainFrame& frame, int id) {
    auto& button = Element<ExtraMFCRibbonColorButton>(frame, id);
    const ColourButtonOptions& options = button.Options();
    ASSERT_FALSE(options.automaticLabel.empty()) << "the palette has no automatic entry";
    ASSERT_NO_FATAL_FAILURE(ClickDropDown(frame, button, id));
    wxPopupTransientWindow* palette = ShownPopup(button);
    ASSERT_NE(palette, nullptr) << "no palette drops down";
    constexpr int kGap = 4;
    const int band = button.GetCharHeight() + 6;
    const wxSize size = palette->GetClientSize();
    const int below = options.otherLabel.empty() ? 0 : band + kGap;
    const int y = options.automaticAtTop ? kGap + band / 2 : size.y - below - kGap - band / 2;
    ASSERT_TRUE(framedriver::WaitUntilShownOnDisplay(*palette)) << "the palette is not shown";
    Click(*palette, wxPoint(size.x / 2, y));
}

// The gallery's drop-down opened by its extension button, at the gallery's
// bottom right, and the picture clicked in it.
void ChoosePicture(CMainFrame& frame, int id, int index) {
    auto& gallery = Element<CRibbonGallery>(frame, id);
    ASSERT_NO_FATAL_FAILURE(ShowContextCategory(frame, gallery));
    Settle();
    const wxSize size = gallery.GetClientSize();
    Click(gallery, wxPoint(size.x - 6, size.y - 5));
    wxPopupTransientWindow* popup = ShownPopup(gallery);
    ASSERT_NE(popup, nullptr) << "no gallery drops down";
    const wxBitmap& picture = gallery.Pictures().at(static_cast<std::size_t>(index));
    const std::optional<wxPoint> place = AwaitPlace([&] { return FindPicture(*popup, picture); });
    ASSERT_TRUE(place) << "the drop-down shows no picture " << index;
    Click(*popup, *place);
}

// A click into the box, its text cleared from the end, the text typed
// (printable ASCII characters) and, when enter says, Return.
template <class Box>
void TypeIntoBox(CMainFrame& frame, wxWindow& element, Box& box, const std::string& text,
                 bool enter) {
    ASSERT_NO_FATAL_FAILURE(ShowContextCategory(frame, element));
    Settle();
    Click(box, wxPoint(10, box.GetClientSize().y / 2));
    ASSERT_TRUE(windowtest::PumpUntil([&] { return box.HasFocus(); })) << "the box took no focus";
    std::vector<unsigned long> keys{XK_End};
    keys.insert(keys.end(), box.GetValue().length(), XK_BackSpace);
    for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
    if (enter) keys.push_back(XK_Return);
    Keys(keys);
}

void TypeNumber(CMainFrame& frame, int id, const std::string& text) {
    auto& edit = Element<CRibbonNumEditBase>(frame, id);
    TypeIntoBox(frame, edit, *edit.EditCtrl(), text, true);
}

// The combo box's list dropped down by its arrow, then the keys pressed in
// it.
void ChooseInCombo(CMainFrame& frame, wxWindow& element, wxComboBox& combo,
                   const std::vector<unsigned long>& keys) {
    ASSERT_NO_FATAL_FAILURE(ShowContextCategory(frame, element));
    Settle();
    bool dropped = false;
    const auto seen = [&dropped](wxCommandEvent& event) {
        dropped = true;
        event.Skip();
    };
    combo.Bind(wxEVT_COMBOBOX_DROPDOWN, seen);
    Click(combo, wxPoint(combo.GetClientSize().x - 8, combo.GetClientSize().y / 2));
    const bool shown = windowtest::PumpUntil([&] { return dropped; }, kPopupWait);
    combo.Unbind(wxEVT_COMBOBOX_DROPDOWN, seen);
    ASSERT_TRUE(shown) << "the combo box's list did not drop down";
    Keys(keys);
}

// The menu button's menu dropped down and the keys pressed in it: the menu
// runs inside the click, so the keys go from a timer in the menu's loop.
void ChooseInMenu(CMainFrame& frame, int id, const std::vector<unsigned long>& keys) {
    auto& button = Element<CRibbonPopMenuButton>(frame, id);
    bool opened = false;
    std::optional<bool> keyed;
    wxTimer keyer;
    keyer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (opened && !keyed) keyed = framedriver::KeysByHand(keys);
    });
    const auto open = [&opened](wxMenuEvent& event) {
        opened = true;
        event.Skip();
    };
    button.Bind(wxEVT_MENU_OPEN, open);
    keyer.Start(50);
    ASSERT_NO_FATAL_FAILURE(ClickDropDown(frame, button, id));
    windowtest::PumpUntil([&] { return keyed.has_value(); }, kPopupWait);
    keyer.Stop();
    button.Unbind(wxEVT_MENU_OPEN, open);
    ASSERT_TRUE(opened) << "no menu dropped down";
    ASSERT_TRUE(keyed.value_or(false)) << "the display took no keys";
}

bool Near(double a, double b, double within = 1e-6) {
    return std::abs(a - b) < within;
}

// The first mark of class Mark in the document.
template <class Mark>
const Mark* MarkOf(CFennocDoc& document) {
    for (const auto& object : document.MarkSet().GetMarks()) {
        if (const auto* mark = dynamic_cast<const Mark*>(object.get())) return mark;
    }
    return nullptr;
}

// The front panel in edit, holding an address block made with its
// defaults.
class FrameContext : public EnvelopeMailsApp {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnvelopeMailsApp::SetUp());
        ASSERT_NO_FATAL_FAILURE(EditFrontPanel());
        auto mark = std::make_unique<CDrawAddressMark>();
        mark->SetRegion(REGIONTYPE_FRONT);
        mark->InitDefaults();
        mark->SetRect(DBLRECT{100, 100, 200, 80}, FALSE);
        document->MarkSet().AddDrawObject(std::move(mark));
        Settle();
    }

    // The mark selected as a person selects it: the select tool's button
    // clicked, then the mark's middle in the view.
    void SelectByHand(const CDrawObj& mark) {
        CMainViewCore& core = frame->GetMainView()->Core();
        const auto selected = [&] {
            const auto marks = core.GetMarkSelection();
            return marks.size() == 1 && marks.front() == &mark;
        };
        ASSERT_NO_FATAL_FAILURE(framedriver::ClickRibbonButton(*frame, commands::ID_TOOL_SELECT));
        const DBLRECT rect = mark.GetBoundRect();
        const POINT_2D middle =
            core.PageToClientPoint({rect.x + rect.width / 2, rect.y + rect.height / 2});
        Click(*frame->GetMainView(),
              wxPoint(static_cast<int>(middle.x), static_cast<int>(middle.y)));
        ASSERT_TRUE(windowtest::PumpUntil(selected)) << "the click selected no such mark";
        Settle();
    }
};

}  // namespace

// Each element of the context category changes the selected address block:
// the value reaches the mark, and the document is marked changed; saved
// through the ribbon and opened again, the package gives every value back.
TEST_F(FrameContext, EachContextElementChangesTheSelectedMark) {
    const auto paletteColour = [this](int id, std::size_t index) {
        const auto& options = Element<ExtraMFCRibbonColorButton>(*frame, id).Options();
        return ToColourRef(options.groups.at(0).colours.at(index));
    };
    const auto sameColour = [](const DRAWCOLOR& drawn, long colour) {
        const wxColour wanted = FromColourRef(colour);
        return drawn.none == 0 && drawn.red == wanted.Red() && drawn.green == wanted.Green() &&
               drawn.blue == wanted.Blue();
    };
    const long fill = paletteColour(commands::ID_CONTEXT_FILL_COLOUR, 5);
    const long text = paletteColour(commands::ID_CONTEXT_TEXT_COLOUR, 5);
    const long line = paletteColour(commands::ID_CONTEXT_LINE_COLOUR, 6);
    const int lastAlignment = static_cast<int>(
        Element<CRibbonGallery>(*frame, commands::ID_CONTEXT_ALIGNMENT).GetCount() - 1);
    // Read from the elements as they are chosen.
    std::u16string face;
    double points = 0;
    std::u16string prefix;
    struct Case {
        const char* what;
        std::function<void()> drive;
        std::function<bool(const CDrawAddressMark&)> changed;
    };
    const Case cases[] = {
        {"fill colour", [&] { ChooseColour(*frame, commands::ID_CONTEXT_FILL_COLOUR, fill); },
         [&](const CDrawAddressMark& m) { return sameColour(m.GetFillColor(), fill); }},
        {"text colour", [&] { ChooseColour(*frame, commands::ID_CONTEXT_TEXT_COLOUR, text); },
         [&](const CDrawAddressMark& m) { return sameColour(m.GetFontBlock().color, text); }},
        {"line colour", [&] { ChooseColour(*frame, commands::ID_CONTEXT_LINE_COLOUR, line); },
         [&](const CDrawAddressMark& m) { return sameColour(m.GetPenColor(), line); }},
        {"line width 1 pt", [&] { ChooseRow(*frame, commands::ID_CONTEXT_LINE_WIDTH, 3); },
         [](const CDrawAddressMark& m) { return Near(m.GetPenWidth(), 96.0 / 72.0, 1e-4); }},
        {"line style", [&] { ChooseRow(*frame, commands::ID_CONTEXT_LINE_STYLE, 2); },
         [](const CDrawAddressMark& m) { return m.GetDashStyle() == 2; }},
        {"text direction", [&] { ChooseRow(*frame, commands::ID_CONTEXT_VERTICAL, 1); },
         [](const CDrawAddressMark& m) { return m.IsVerticalText() != 0; }},
        // The last picture: its row is the vertical, its column the
        // horizontal alignment.
        {"alignment", [&] { ChoosePicture(*frame, commands::ID_CONTEXT_ALIGNMENT, lastAlignment); },
         [&](const CDrawAddressMark& m) {
             return m.GetHorzAlign() == lastAlignment % 3 && m.GetVertAlign() == lastAlignment / 3;
         }},
        // The face after the one shown.
        // A face of the list other than the one shown, its name typed.
        {"font face typed",
         [&] {
             auto& element =
                 Element<CMFCRibbonFontComboBox>(*frame, commands::ID_CONTEXT_FONT_FACE);
             CFontCombo& combo = *element.Combo();
             std::string typed;
             for (unsigned i = 0; i < combo.GetCount() && typed.empty(); ++i) {
                 const wxString name = combo.GetString(i);
                 if (name.IsAscii() && name != combo.GetValue()) typed = name.ToStdString();
             }
             ASSERT_FALSE(typed.empty()) << "the list holds no other face";
             TypeIntoBox(*frame, element, combo, typed, true);
             face = combo.GetFaceName();
         },
         [&](const CDrawAddressMark& m) {
             return !face.empty() && m.GetFontBlock().faceName == face;
         }},
        // The size after the one shown, in points; the mark keeps pixels.
        {"font size from the list",
         [&] {
             auto& element =
                 Element<CRibbonTextEditComboBox>(*frame, commands::ID_CONTEXT_FONT_SIZE);
             wxComboBox& combo = *element.Combo();
             const wxString before = combo.GetValue();
             ChooseInCombo(*frame, element, combo, {XK_Down, XK_Return});
             EXPECT_NE(combo.GetValue(), before);
             ASSERT_TRUE(combo.GetValue().ToCDouble(&points)) << combo.GetValue();
         },
         [&](const CDrawAddressMark& m) {
             return points > 0 && Near(m.GetFontBlock().size, points * 96.0 / 72.0);
         }},
        {"bold", [&] { framedriver::ClickRibbonButton(*frame, commands::ID_CONTEXT_BOLD); },
         [](const CDrawAddressMark& m) { return m.GetFontBlock().bold != 0; }},
        {"italic", [&] { framedriver::ClickRibbonButton(*frame, commands::ID_CONTEXT_ITALIC); },
         [](const CDrawAddressMark& m) { return m.GetFontBlock().italic != 0; }},
        {"underline",
         [&] { framedriver::ClickRibbonButton(*frame, commands::ID_CONTEXT_UNDERLINE); },
         [](const CDrawAddressMark& m) { return m.GetFontBlock().underline != 0; }},
        // The menu's fifth entry.
        {"transparency 40 %",
         [&] {
             ChooseInMenu(*frame, commands::ID_TRANSPARENCY_DEFAULT,
                          {XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Return});
         },
         [](const CDrawAddressMark& m) { return m.GetTransparency() == 102; }},
        {"width", [&] { TypeNumber(*frame, commands::ID_CONTEXT_WIDTH, "25"); },
         [](const CDrawAddressMark& m) {
             return Near(m.GetBoundRect().width, MMTOPIXEL96(25.0, true), 0.5);
         }},
        {"height", [&] { TypeNumber(*frame, commands::ID_CONTEXT_HEIGHT, "40"); },
         [](const CDrawAddressMark& m) {
             return Near(m.GetBoundRect().height, MMTOPIXEL96(40.0, true), 0.5);
         }},
        // The ribbon's angle turns the other way than the mark's.
        {"rotation", [&] { TypeNumber(*frame, commands::ID_CONTEXT_ROTATION, "90"); },
         [](const CDrawAddressMark& m) { return m.GetAngle() == 270; }},
        // The first text of the list that is not empty.
        {"prefix from the list",
         [&] {
             auto& element = Element<CRibbonTextEditComboBox>(*frame, commands::ID_CONTEXT_PREFIX);
             wxComboBox& combo = *element.Combo();
             const int shown = std::max(combo.GetSelection(), 0);
             int row = shown;
             while (row < static_cast<int>(combo.GetCount()) && combo.GetString(row).empty()) ++row;
             ASSERT_LT(row, static_cast<int>(combo.GetCount())) << "the list holds no text";
             prefix = U16(combo.GetString(row));
             std::vector<unsigned long> keys(static_cast<std::size_t>(row - shown), XK_Down);
             keys.push_back(XK_Return);
             ChooseInCombo(*frame, element, combo, keys);
         },
         [&](const CDrawAddressMark& m) { return !prefix.empty() && m.GetPrefix() == prefix; }},
        {"suffix typed",
         [&] {
             auto& element = Element<CRibbonTextEditComboBox>(*frame, commands::ID_CONTEXT_SUFFIX);
             TypeIntoBox(*frame, element, *element.Combo(), "Esq.", false);
         },
         [](const CDrawAddressMark& m) { return m.GetSuffix() == u"Esq."; }},
    };
    const CDrawAddressMark* mark = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(mark, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.changed(*mark)) << "the mark holds the value already";
        document->SetModifiedFlag(FALSE);
        c.drive();
        // The view applies some texts on its timer.
        EXPECT_TRUE(windowtest::PumpUntil([&] { return c.changed(*mark); }));
        EXPECT_TRUE(document->IsModified());
        Settle();
    }
    windowtest::SaveScreenshot(*frame, "context-elements");

    ASSERT_NO_FATAL_FAILURE(framedriver::SaveAsAndOpen(*frame, m_dir.path() / "marks.vqd"));
    const CDrawAddressMark* reopened = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(reopened, nullptr) << "the opened package holds no address block";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("opened again: ") + c.what);
        EXPECT_TRUE(c.changed(*reopened));
    }
}

// Each of the alignment gallery's nine pictures, chosen by hand, gives the
// mark its own column (horizontal) and row (vertical), and the gallery shows
// that picture chosen.
TEST_F(FrameContext, EachAlignmentPictureGivesItsOwnRowAndColumn) {
    const CDrawAddressMark* mark = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(mark, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    const auto& gallery = Element<CRibbonGallery>(*frame, commands::ID_CONTEXT_ALIGNMENT);
    ASSERT_EQ(gallery.GetCount(), 9u);
    // Off the diagonal first, each place after one of another row and column.
    for (const int place : {1, 5, 6, 2, 3, 7, 0, 4, 8}) {
        SCOPED_TRACE(place);
        ASSERT_NO_FATAL_FAILURE(ChoosePicture(*frame, commands::ID_CONTEXT_ALIGNMENT, place));
        EXPECT_TRUE(windowtest::PumpUntil([&] {
            return mark->GetHorzAlign() == place % 3 && mark->GetVertAlign() == place / 3;
        })) << "horizontal "
            << mark->GetHorzAlign() << " vertical " << mark->GetVertAlign();
        Settle();
        EXPECT_EQ(gallery.Selected(), place);
    }
}

// The text colour's "Automatic" gives the system's window-text colour, not
// none; the fill's "No Color" turns the fill off. A transparency preset
// gives its alpha to the text and to the colours that are on; one that is
// off keeps alpha 0, and a colour chosen afterwards takes the
// transparency.
TEST_F(FrameContext, NoColourAndTransparencyAsTheMarkTakesThem) {
    CDrawAddressMark* mark = const_cast<CDrawAddressMark*>(MarkOf<CDrawAddressMark>(*document));
    ASSERT_NE(mark, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    const auto palette = [this](int id, std::size_t index) {
        const auto& options = Element<ExtraMFCRibbonColorButton>(*frame, id).Options();
        return ToColourRef(options.groups.at(0).colours.at(index));
    };
    const long red = palette(commands::ID_CONTEXT_TEXT_COLOUR, 5);
    ASSERT_NO_FATAL_FAILURE(ChooseColour(*frame, commands::ID_CONTEXT_TEXT_COLOUR, red));
    ASSERT_TRUE(windowtest::PumpUntil(
        [&] { return mark->GetFontBlock().color.red == FromColourRef(red).Red(); }));

    ASSERT_NO_FATAL_FAILURE(ChooseAutomatic(*frame, commands::ID_CONTEXT_TEXT_COLOUR));
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const auto isWindowText = [&](const DRAWCOLOR& c) {
        return c.none == 0 && c.red == windowText.Red() && c.green == windowText.Green() &&
               c.blue == windowText.Blue();
    };
    EXPECT_TRUE(windowtest::PumpUntil([&] { return isWindowText(mark->GetFontBlock().color); }));
    EXPECT_EQ(mark->GetFontBlock().color.alpha, 255);

    const long fill = palette(commands::ID_CONTEXT_FILL_COLOUR, 5);
    ASSERT_NO_FATAL_FAILURE(ChooseColour(*frame, commands::ID_CONTEXT_FILL_COLOUR, fill));
    ASSERT_TRUE(windowtest::PumpUntil([&] { return mark->GetFillColor().none == 0; }));
    EXPECT_EQ(mark->GetFillColor().alpha, 255);
    ASSERT_NO_FATAL_FAILURE(ChooseAutomatic(*frame, commands::ID_CONTEXT_FILL_COLOUR));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return mark->GetFillColor().none != 0; }));
    EXPECT_EQ(mark->GetFillColor().alpha, 0);
    ASSERT_NE(mark->GetPenColor().none, 0) << "the block's line is off from its defaults";

    // The menu's fifth entry: 40 %, alpha round(40 x 255 / 100).
    ASSERT_NO_FATAL_FAILURE(ChooseInMenu(*frame, commands::ID_TRANSPARENCY_DEFAULT,
                                         {XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Return}));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return mark->GetTransparency() == 102; }));
    EXPECT_EQ(mark->GetFontBlock().color.alpha, 102);
    EXPECT_TRUE(isWindowText(mark->GetFontBlock().color));
    EXPECT_EQ(mark->GetFillColor().alpha, 0);
    EXPECT_EQ(mark->GetPenColor().alpha, 0);
    EXPECT_EQ(frame->m_content.checkedPresetId, commands::ID_TRANSPARENCY_FIRST + 4);

    const long line = palette(commands::ID_CONTEXT_LINE_COLOUR, 6);
    ASSERT_NO_FATAL_FAILURE(ChooseColour(*frame, commands::ID_CONTEXT_LINE_COLOUR, line));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return mark->GetPenColor().none == 0; }));
    EXPECT_EQ(mark->GetPenColor().alpha, 102);
    windowtest::SaveScreenshot(*frame, "context-no-colour-transparency");
}

// A line without colour shows no style or width; once a colour is chosen
// the two lists show the marks' line at once.
TEST_F(FrameContext, ALineColourChosenShowsTheLineStyleAndWidth) {
    const CDrawAddressMark* mark = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(mark->GetPenColor().none, 0) << "the block's line has a colour already";
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    const auto& style = Element<CRibbonListButton>(*frame, commands::ID_CONTEXT_LINE_STYLE);
    const auto& width = Element<CRibbonListButton>(*frame, commands::ID_CONTEXT_LINE_WIDTH);
    EXPECT_EQ(style.Selected(), commands::kNoItem);
    EXPECT_EQ(width.Selected(), commands::kNoItem);
    const auto& options =
        Element<ExtraMFCRibbonColorButton>(*frame, commands::ID_CONTEXT_LINE_COLOUR).Options();
    const long colour = ToColourRef(options.groups.at(0).colours.at(6));
    ASSERT_NO_FATAL_FAILURE(ChooseColour(*frame, commands::ID_CONTEXT_LINE_COLOUR, colour));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return mark->GetPenColor().none == 0; }));
    Settle();
    EXPECT_EQ(style.Selected(), mark->GetDashStyle());
    EXPECT_EQ(width.Selected(), commands::LineWidthIndex(mark->GetPenWidth()));
}

// A button whose drop-down closed on a choice no longer looks as if the
// pointer were on it: the pointer went to the drop-down, not back.
TEST_F(FrameContext, AButtonLooksAtRestOnceItsDropDownCloses) {
    const CDrawAddressMark* mark = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(mark, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    ASSERT_NO_FATAL_FAILURE(ChooseRow(*frame, commands::ID_CONTEXT_VERTICAL, 1));
    const auto& options =
        Element<ExtraMFCRibbonColorButton>(*frame, commands::ID_CONTEXT_FILL_COLOUR).Options();
    const long colour = ToColourRef(options.groups.at(0).colours.at(5));
    ASSERT_NO_FATAL_FAILURE(ChooseColour(*frame, commands::ID_CONTEXT_FILL_COLOUR, colour));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return mark->GetFillColor().none == 0; }));
    Settle();
    for (const int id : {commands::ID_CONTEXT_VERTICAL, commands::ID_CONTEXT_FILL_COLOUR}) {
        SCOPED_TRACE(id);
        const auto& bar = Element<wxRibbonButtonBar>(*frame, id);
        EXPECT_EQ(bar.GetHoveredItem(), nullptr);
        EXPECT_EQ(bar.GetActiveItem(), nullptr);
    }
}

namespace {

// A number box edited again as a person does: a click into it, End, Ctrl+A,
// the new text typed and Return; Ctrl+A selected the text it showed, so the
// typed text replaced it.
void RetypeNumber(CMainFrame& frame, int id, const std::string& text) {
    auto& edit = Element<CRibbonNumEditBase>(frame, id);
    wxTextCtrl& box = *edit.EditCtrl();
    ASSERT_NO_FATAL_FAILURE(ShowContextCategory(frame, edit));
    Settle();
    Click(box, wxPoint(10, box.GetClientSize().y / 2));
    ASSERT_TRUE(windowtest::PumpUntil([&] { return box.HasFocus(); })) << "the box took no focus";
    Keys({XK_End});
    ASSERT_TRUE(framedriver::ControlKeyByHand(XK_a)) << "the display took no Ctrl+A";
    std::vector<unsigned long> keys;
    for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
    keys.push_back(XK_Return);
    Keys(keys);
}

}  // namespace

// The rotation typed and entered, then the page clicked: the box shows the
// angle with its unit once it lost the focus.
TEST_F(FrameContext, TheRotationBoxShowsItsUnitOnceLeft) {
    const CDrawAddressMark* mark = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(mark, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    ASSERT_NO_FATAL_FAILURE(TypeNumber(*frame, commands::ID_CONTEXT_ROTATION, "90"));
    auto& rotation = Element<CRibbonNumEditBase>(*frame, commands::ID_CONTEXT_ROTATION);
    const wxString shown = "90 " + Wx(CMFCRibbonAngleEdit::DegreeUnit());
    Click(*frame->GetMainView(), wxPoint(5, 5));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return rotation.EditCtrl()->GetValue() == shown; }))
        << rotation.EditCtrl()->GetValue();
    windowtest::SaveScreenshot(*frame, "context-rotation-left");
}

// The selected block's number boxes typed over after Ctrl+A, and a font
// size of 10.5 typed into its box: each reaches the mark as typed.
TEST_F(FrameContext, TypingAfterCtrlAReplacesANumberBoxsText) {
    const CDrawAddressMark* mark = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(mark, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    const struct {
        const char* what;
        int id;
        const char* first;
        const char* second;
        std::function<bool(const CDrawAddressMark&)> shows;
    } cases[] = {
        // The ribbon's angle turns the other way than the mark's.
        {"rotation", commands::ID_CONTEXT_ROTATION, "90", "180",
         [](const CDrawAddressMark& m) { return m.GetAngle() == 180; }},
        {"width", commands::ID_CONTEXT_WIDTH, "25", "40",
         [](const CDrawAddressMark& m) {
             return Near(m.GetBoundRect().width, MMTOPIXEL96(40.0, true), 0.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(TypeNumber(*frame, c.id, c.first));
        Settle();
        ASSERT_FALSE(c.shows(*mark));
        ASSERT_NO_FATAL_FAILURE(RetypeNumber(*frame, c.id, c.second));
        EXPECT_TRUE(windowtest::PumpUntil([&] { return c.shows(*mark); }))
            << Element<CRibbonNumEditBase>(*frame, c.id).EditCtrl()->GetValue();
        Settle();
    }
    // 10.5 points: 14 pixels.
    auto& size = Element<CRibbonTextEditComboBox>(*frame, commands::ID_CONTEXT_FONT_SIZE);
    ASSERT_FALSE(Near(mark->GetFontBlock().size, 14.0)) << "the block is in 10.5 points already";
    ASSERT_NO_FATAL_FAILURE(TypeIntoBox(*frame, size, *size.Combo(), "10.5", true));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return Near(mark->GetFontBlock().size, 14.0); }))
        << mark->GetFontBlock().size;
    Settle();
    EXPECT_EQ(size.Combo()->GetValue(), "10.5");
    windowtest::SaveScreenshot(*frame, "context-retyped");
}

// The context category walked with the keys: leaving the font box for the
// next place, the box shows its text no longer selected; past the last
// place the keyboard comes back to the category's own tab, which stays.
TEST_F(FrameContext, TheKeysShowOnePlaceAndStayInTheCategory) {
    const CDrawAddressMark* mark = MarkOf<CDrawAddressMark>(*document);
    ASSERT_NE(mark, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByHand(*mark));
    CFennocRibbonBar& ribbon = *frame->GetRibbonBar();
    ASSERT_EQ(ribbon.GetActivePage(), static_cast<int>(shell::CATEGORY_CONTEXT));
    const RibbonKeyStop ownTab{RibbonKeyStop::Kind::Tab,
                               ribbon.GetCategory(shell::CATEGORY_CONTEXT), 0};
    framedriver::PressKey(WXK_F10);
    ASSERT_EQ(ribbon.KeyFocus(), ownTab);
    const std::vector<RibbonKeyStop> stops = ribbon.KeyStops();
    const auto font = std::find_if(stops.begin(), stops.end(), [](const RibbonKeyStop& stop) {
        return stop.kind == RibbonKeyStop::Kind::Window;
    });
    ASSERT_NE(font, stops.end());
    ASSERT_NE(font + 1, stops.end());
    framedriver::PressKey(WXK_RIGHT);
    ASSERT_EQ(ribbon.KeyFocus(), *font);
    auto* text = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
    ASSERT_NE(text, nullptr) << "the font box has no keyboard";
    long from = 0;
    long to = 0;
    text->GetSelection(&from, &to);
    ASSERT_LT(from, to) << "the box reached shows no selected text";
    framedriver::PressKey(WXK_RIGHT);
    ASSERT_EQ(ribbon.KeyFocus(), *(font + 1));
    text->GetSelection(&from, &to);
    EXPECT_EQ(from, to) << "the font box left still shows its text selected";
    windowtest::SaveScreenshot(*frame, "context-keys-font-left");
    for (std::size_t step = 0;
         step < stops.size() && ribbon.KeyFocus().kind != RibbonKeyStop::Kind::Tab; ++step) {
        framedriver::PressKey(WXK_RIGHT);
    }
    EXPECT_EQ(ribbon.KeyFocus(), ownTab) << "Right from the last place";
    EXPECT_EQ(ribbon.GetActivePage(), static_cast<int>(shell::CATEGORY_CONTEXT));
    windowtest::SaveScreenshot(*frame, "context-keys-round");
    framedriver::PressKey(WXK_ESCAPE);
}

namespace {

// The first handle of the selected object that shows well inside the view
// (its square's blue where it is drawn) dragged by hand 30 pixels towards
// the object's middle: the handle follows the pointer, at the view's zoom.
void DragAShownHandle(views::CFennocView& view, const CDrawObj& object) {
    const CMainViewCore& core = view.Core();
    const wxSize client = view.GetClientSize();
    const DBLRECT bound = object.GetBoundRect();
    const POINT_2D middle =
        core.PageToClientPoint({bound.x + bound.width / 2, bound.y + bound.height / 2});
    const wxImage shown = windowtest::ShownPixels(view);
    for (int handle = 1; handle <= object.GetHandleCount(); ++handle) {
        const POINT_2D page = object.GetHandlePos(handle, FALSE);
        const POINT_2D at = core.PageToClientPoint(page);
        const wxPoint from(static_cast<int>(std::lround(at.x)),
                           static_cast<int>(std::lround(at.y)));
        if (!wxRect(client).Deflate(40).Contains(from)) continue;
        ASSERT_GT(shown.GetBlue(from.x, from.y), shown.GetRed(from.x, from.y) + 50)
            << "no handle shows at " << from.x << ", " << from.y;
        const auto towards = [](double from, double to) {
            return from < to - 1 ? 30 : from > to + 1 ? -30 : 0;
        };
        const wxPoint step(towards(at.x, middle.x), towards(at.y, middle.y));
        const wxPoint screen = view.ClientToScreen(from);
        ASSERT_TRUE(framedriver::DragByHand({screen, screen + step / 2, screen + step}))
            << "the display took no drag";
        windowtest::PumpUntil([&view] { return wxWindow::GetCapture() != &view; });
        Settle();
        const double zoom = core.Geometry().Zoom();
        const POINT_2D moved = object.GetHandlePos(handle, FALSE);
        EXPECT_NEAR(moved.x, page.x + step.x / zoom, 1.5) << "handle " << handle;
        EXPECT_NEAR(moved.y, page.y + step.y / zoom, 1.5) << "handle " << handle;
        return;
    }
    ADD_FAILURE() << "no handle shows inside the view";
}

}  // namespace

// A mark and a form image's frame resized by their visible handles with the
// display's pointer, in the front panel centred in the view and, zoomed in
// with Ctrl and the wheel, scrolled.
TEST_F(FrameContext, HandlesResizeMarksAndFramesWhereTheyShow) {
    ASSERT_TRUE(testsupport::WriteBoxPdf(m_dir.path() / "box.pdf", {50, 50, 495, 742}));
    framedriver::ChooseFile(m_dir.path() / "box.pdf",
                            [] { framedriver::ClickOk<dialogs::CSelectEnvBackGroundImageDlg>(); });
    framedriver::ClickRibbonButton(*frame, framedriver::ID_IMPORT_FORM_IMAGE);
    Settle();
    ASSERT_EQ(document->MarkSet().GetRegionObjects().size(), 1u);
    CDrawObj& region = *document->MarkSet().GetRegionObjects().front();
    const CDrawObj& mark = *document->MarkSet().GetMarks().front();
    views::CFennocView& view = *frame->GetMainView();
    const CMainViewCore& core = view.Core();
    // The frame selected by a click inside it away from the mark.
    const auto selectRegion = [&] {
        ASSERT_NO_FATAL_FAILURE(framedriver::ClickRibbonButton(*frame, commands::ID_TOOL_SELECT));
        const DBLRECT frameRect = region.GetBoundRect();
        const DBLRECT markRect = mark.GetBoundRect();
        const POINT_2D inside = core.PageToClientPoint(
            {frameRect.x + frameRect.width * 0.75, markRect.y + markRect.height + 40});
        Click(view, wxPoint(static_cast<int>(inside.x), static_cast<int>(inside.y)));
        ASSERT_EQ(core.GetRegionSelection(), std::vector<CDrawObj*>{&region})
            << "the click selected no frame";
        Settle();
    };
    const auto resizeBoth = [&] {
        ASSERT_NO_FATAL_FAILURE(SelectByHand(mark));
        ASSERT_NO_FATAL_FAILURE(DragAShownHandle(view, mark));
        ASSERT_NO_FATAL_FAILURE(selectRegion());
        ASSERT_NO_FATAL_FAILURE(DragAShownHandle(view, region));
    };
    {
        SCOPED_TRACE("centred");
        const POINT centring = core.Geometry().GetCentringOffset();
        ASSERT_TRUE(centring.x < 0 || centring.y < 0) << "the panel fills the view";
        resizeBoth();
        windowtest::SaveScreenshot(*frame, "handles-centred");
    }
    {
        SCOPED_TRACE("scrolled");
        const wxPoint centre = view.GetScreenRect().GetPosition() + view.GetClientSize() / 2;
        for (int step = 0; step < 5; ++step) {
            ASSERT_TRUE(framedriver::ClickByHand(centre, framedriver::HandButton::WheelAway, true));
        }
        Settle();
        ASSERT_EQ(core.Geometry().GetAreaZoomPercent(), 150);
        const POINT scroll = core.Geometry().GetScrollPosition();
        ASSERT_TRUE(scroll.x > 0 && scroll.y > 0) << "the view did not scroll";
        resizeBoth();
        windowtest::SaveScreenshot(*frame, "handles-scrolled");
    }
}

namespace {

// The third page of the first mail shown in the mail navigation, then the
// front panel in edit, holding a page-number mark.
class PageNumberContext : public EnvelopeMailsApp {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnvelopeMailsApp::SetUp());
        ASSERT_NO_FATAL_FAILURE(framedriver::ClickThumbnail(*frame, 3));
        ASSERT_NO_FATAL_FAILURE(LoadAddressList());
        ASSERT_NO_FATAL_FAILURE(framedriver::ClickRibbonButton(*frame, commands::ID_EDIT_FRONT));
        auto number = std::make_unique<CDrawPageNumber>();
        number->SetRegion(REGIONTYPE_FRONT);
        number->InitDefaults();
        number->SetRect(DBLRECT{100, 100, 120, 40}, FALSE);
        mark = number.get();
        document->MarkSet().AddDrawObject(std::move(number));
        Settle();
    }

    CDrawPageNumber* mark = nullptr;
};

}  // namespace

// The page-number mark selected: its last page number typed by hand into
// its box is held to the mail's pages, the box shows the number held, and a
// number beyond the pages is refused while typed.
TEST_F(PageNumberContext, TheLastPageNumberTypedIsHeldToTheMailsPages) {
    ASSERT_EQ(frame->GetMainView()->Core().GetPageNumber(), 3);
    // A click puts a page-number mark in the region selection, not in the
    // mark selection that enables its number boxes: the mark is put in the
    // document's mark selection.
    document->MarkSet().SelectMark(*mark);
    frame->UpdateContextCategoryFromView();
    Settle();
    const int pages = document->Pages().GetPageCount(0);
    ASSERT_GE(pages, 3);
    const std::string all = std::to_string(pages);
    auto& box = Element<CMFCRibbonNumEdit>(*frame, commands::ID_CONTEXT_SECOND_NUMBER);
    const struct {
        std::string typed;
        std::string shown;
        int valid;
    } cases[] = {
        {"2", "2", shell::LiveCommit::kValid},
        {"30", all, shell::LiveCommit::kInvalid},
        {all, all, shell::LiveCommit::kValid},
        {"0", "1", shell::LiveCommit::kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(TypeNumber(*frame, commands::ID_CONTEXT_SECOND_NUMBER, c.typed));
        Settle();
        EXPECT_EQ(box.EditCtrl()->GetValue(), c.shown);
        EXPECT_EQ(box.ValidState(), c.valid);
        EXPECT_EQ(mark->GetSecondNumber(), std::stoi(c.shown));
    }
    windowtest::SaveScreenshot(*frame, "context-last-page-number");
}
