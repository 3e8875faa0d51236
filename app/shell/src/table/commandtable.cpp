/*
 * Holds the shell's command table: one constant row per command id, giving a name, a handler
 * column, an operation to run, a CommandRule, a ReachKind and its place in the ribbon, menus or
 * keys. Operations are small templates and functions that take a command object from
 * CommandContext and call a member on it, doing nothing when the context has none. CommandTable
 * hands out the whole table, FindCommand finds a row by id, and CommandLabel turns an id into the
 * string id used as its label.
 */
#include "fennocshell/commandtable.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "document/docservices.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/commands/framecommands.h"
#include "fennocshell/commands/layoutcommands.h"
#include "fennocshell/commands/markcommands.h"
#include "fennocshell/flow/layoutlength.h"
#include "fennocshell/flow/newdocflow.h"
#include "views/pagecommandids.h"

namespace shell {

namespace {

using namespace commands;
using H = CommandHandler;
using LengthCommands = flow::CLayoutLengthCommands;

// The page list's Delete key.
constexpr unsigned int kDeleteKey = 127;
using R = CommandRule;
using K = ReachKind;

// Turns the unsigned page-list ids into the table's int ids.
constexpr int Id(unsigned int id) {
    return static_cast<int>(id);
}

// The operations: a member of a command object, run when the frame has it.

template <auto Member>
void File(CommandContext& context, const CommandInput& /*input*/) {
    // Member is a FrameCommands member taking no arguments, with one instantiation per row, such
    // as File<&FrameCommands::OnFileSave>.
    if (FrameCommands* commands = context.File()) (commands->*Member)();
}

template <auto Member>
void Lengths(CommandContext& context, const CommandInput& /*input*/) {
    // Calls the member on the CLayoutLengthCommands object only when the context has one.
    if (LengthCommands* lengths = context.Lengths()) (lengths->*Member)();
}

template <auto Member, auto... Arguments>
void Layout(CommandContext& context, const CommandInput& /*input*/) {
    // Arguments are fixed per row at compile time: Layout<&LayoutCommands::OnToolCommand, true>
    // calls OnToolCommand(true). The layout object is reached only through context.RunLayout.
    context.RunLayout([](LayoutCommands& layout) { (layout.*Member)(Arguments...); });
}

template <auto Member>
void LayoutOfId(CommandContext& context, const CommandInput& input) {
    // The command's own id is captured, so one member serves a range of rows; the five tray rows
    // all call OnTrayCommand with their own id.
    context.RunLayout([id = input.id](LayoutCommands& layout) { (layout.*Member)(id); });
}

// The elements change only selected marks; values the ribbon shows for no
// selection change nothing.
template <auto Member>
void Marks(CommandContext& context, const CommandInput& input) {
    MarkCommands* marks = context.Marks();
    // A null MarkCommands and an empty selection both skip the member. The whole input is passed
    // on, so a member such as SetStyle receives the input of each of its three rows.
    if (marks != nullptr && marks->HasSelection()) (marks->*Member)(input);
}

void NewDocument(CommandContext& context, const CommandInput& /*input*/) {
    FrameContent& content = context.Content();
    // Zeroing comes first, so the frame's flow values are cleared even when there is no
    // new-document flow to run.
    std::fill(std::begin(content.flowValues), std::end(content.flowValues), 0);
    if (flow::CNewDocumentFlow* newDocument = context.NewDocument()) {
        // The flow is entered as a new-document call and from its start.
        newDocument->Run(flow::FlowCaller::NewDocument, flow::FlowEntry::StartOver);
    }
}

void EditLength(CommandContext& context, const CommandInput& input) {
    LengthCommands* lengths = context.Lengths();
    // A call with no edit data does nothing.
    if (lengths == nullptr || !input.edit) return;
    // Both length rows share this operation: the spine width id selects SpineWidth, and any other
    // id selects LayoutLength.
    const flow::LengthEdit which = input.id == static_cast<int>(flow::ID_SPINE_WIDTH_EDIT)
                                       ? flow::LengthEdit::SpineWidth
                                       : flow::LengthEdit::LayoutLength;
    // The live flag is passed on along with the text.
    lengths->OnLengthEdit(which, input.edit->text, input.edit->live);
}

void ToggleMargin(CommandContext& context, const CommandInput& /*input*/) {
    LengthCommands* lengths = context.Lengths();
    // Without length commands, the frame's flag is left unchanged.
    if (lengths == nullptr) return;
    // The margin's state is the frame's; the commands toggle a copy.
    bool& marginOff = context.Content().marginOff;
    // The frame's flag is copied in first, so the toggle starts from the frame's current state,
    // and it is read back afterwards so the frame keeps the result.
    lengths->m_bMarginOff = marginOff;
    lengths->OnMarginToggle();
    marginOff = lengths->m_bMarginOff;
}

void ToggleNavigationPane(CommandContext& context, const CommandInput& /*input*/) {
    ILayoutFrame& windows = context.Windows();
    // Shows the pane when it is hidden and hides it when it is shown.
    windows.ShowNavigationPane(!windows.IsNavigationPaneShown());
}

void EnterEditMode(CommandContext& context, const CommandInput& input) {
    context.RunLayout([&context, id = input.id](LayoutCommands& layout) {
        // The wait cursor lives inside the lambda, so it shows only while OnEditModeButton runs
        // and goes when that call returns.
        const ScopedWaitCursor wait(&context.WaitCursor());
        // The three edit rows share this operation, and the id tells OnEditModeButton which of
        // them was pressed.
        layout.OnEditModeButton(id);
    });
}

void Zoom(CommandContext& context, const CommandInput& input) {
    // Every zoom row that has an operation, whether the slider, a button or a menu item, passes
    // its own id to context.Zoom.
    context.Zoom(input.id);
}

// Rows keep the field order id, name, handler, operation, rule and reach kind, then category, a
// menu resource or key code, and a label string id; omitted trailing fields take the row type's
// default values. A null operation means the row runs nothing here, as with the update-only rows,
// the About row and the page list's menu commands. Ids must be unique, because FindCommand returns
// the first match and a repeated id would hide the later row. Zoom, EditLength, EnterEditMode and
// LayoutOfId pass the row's id on, which lets several rows share them.
constexpr CommandRow kTable[] = {
    // The start category.
    {ID_FILE_NEW, "new", H::Frame, NewDocument, R::None, K::Ribbon, CATEGORY_START},
    {ID_FILE_OPEN, "open", H::Frame, File<&FrameCommands::OnFileOpen>, R::None, K::Ribbon,
     CATEGORY_START},
    {ID_FILE_SAVE, "save", H::Frame, File<&FrameCommands::OnFileSave>, R::File, K::Ribbon,
     CATEGORY_START},
    {ID_FILE_SAVE_AS, "save as", H::Frame, File<&FrameCommands::OnFileSaveAs>, R::File, K::Ribbon,
     CATEGORY_START},
    {ID_FILE_UPDATE_ONLY, "file update", H::Frame, nullptr, R::File, K::UpdateOnly},
    {ID_FILE_PRINT, "print", H::Frame, File<&FrameCommands::OnFilePrint>, R::MailNavigationFile,
     K::Ribbon, CATEGORY_START},
    {ID_PRINTER_PROPERTIES, "printer settings", H::Frame, File<&FrameCommands::OnPrinterProperties>,
     R::None, K::Ribbon, CATEGORY_START},
    {ID_TRAY_SETTINGS, "tray settings", H::Frame, File<&FrameCommands::OnTraySettings>,
     R::MailNavigationFile, K::Ribbon, CATEGORY_START},
    {ID_VIEW_NAVIGATION_PANE, "navigation pane", H::Frame, ToggleNavigationPane, R::NavigationPane,
     K::Ribbon, CATEGORY_START},
    {ID_SPINE_WIDTH_EDIT, "spine width", H::Frame, EditLength, R::Commands, K::RibbonBuilt,
     CATEGORY_START},
    {ID_LAYOUT_LENGTH_EDIT, "layout length", H::Frame, EditLength, R::Commands, K::RibbonBuilt,
     CATEGORY_START},
    {ID_MARGIN_TOGGLE, "no margin", H::Frame, ToggleMargin, R::MarginToggle, K::RibbonBuilt,
     CATEGORY_START},
    {ID_MARGIN_GALLERY, "margin", H::Frame, Lengths<&LengthCommands::OnMarginGallery>,
     R::MarginGallery, K::RibbonBuilt, CATEGORY_START, 0, kNoLabel},
    {ID_APP_ABOUT, "about", H::Application, nullptr, R::None, K::Ribbon, CATEGORY_START},

    // The document patterns' categories.
    {ID_IMPORT_VARIABLE_MAIL, "import letters", H::Frame,
     File<&FrameCommands::OnImportVariableMail>, R::None, K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_SPLIT_BY_PAGE_COUNT, "split by pages", H::Frame,
     Layout<&LayoutCommands::OnSplitByPageCount>, R::Split, K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_RESTART_KEYWORD_SPLIT, "split by keyword", H::Frame,
     Layout<&LayoutCommands::OnRestartKeywordSplit>, R::Split, K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_ADD_VARIABLE_PAGES, "add head or tail pages", H::Frame, Layout<&LayoutCommands::OnAddPages>,
     R::AddVariablePages, K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_DELETE_VARIABLE_PAGES, "delete head or tail pages", H::Frame,
     Layout<&LayoutCommands::OnDeletePages>, R::DeleteVariablePages, K::Ribbon,
     CATEGORY_VARIABLE_MAIL},
    {ID_IMPORT_ENCLOSURE, "import enclosures", H::Frame, File<&FrameCommands::OnImportEnclosure>,
     R::Import, K::Ribbon, CATEGORY_ENVELOPE_PAGES},
    {ID_IMPORT_ENVELOPE, "import envelopes", H::Frame, File<&FrameCommands::OnImportEnvelope>,
     R::Import, K::Ribbon, CATEGORY_ENVELOPE_PAGES},
    {ID_IMPORT_FORM_IMAGE, "import form image", H::Frame, File<&FrameCommands::OnImportFormImage>,
     R::Import, K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_IMPORT_ADDRESS_LIST, "import address list", H::Frame,
     File<&FrameCommands::OnImportAddressList>, R::Import, K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_EDIT_FRONT, "front panel", H::Frame, EnterEditMode, R::AddressArea, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_EDIT_BACK, "back panel", H::Frame, EnterEditMode, R::AddressArea, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_EDIT_WHOLE_SHEET, "whole sheet", H::Frame, EnterEditMode, R::AddressArea, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_CREATE_ENVELOPE_IMAGE, "envelope images", H::Frame,
     File<&FrameCommands::OnCreateEnvelopeImage>, R::EnvelopeImage, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_TOOL_SELECT, "select tool", H::Frame, Layout<&LayoutCommands::OnToolCommand, true>,
     R::Commands, K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_TOOL_ADDRESS_BLOCK, "address block tool", H::Frame,
     Layout<&LayoutCommands::OnToolCommand, true>, R::AddressTool, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_TOOL_FIRST + 2, "tool 3", H::Frame, Layout<&LayoutCommands::OnToolCommand, true>, R::Never,
     K::Disabled},
    {ID_TOOL_LAST, "tool 4", H::Frame, Layout<&LayoutCommands::OnToolCommand, true>, R::Never,
     K::Disabled},
    {ID_TOOL_GALLERY, "tool gallery", H::Frame, Layout<&LayoutCommands::OnToolCommand, false>,
     R::Never, K::Disabled},
    {ID_TOOL_BUTTON, "tool button", H::Frame, Layout<&LayoutCommands::OnToolCommand, false>,
     R::Never, K::Disabled},
    {ID_SELECT_TOOL, "select", H::Frame, Layout<&LayoutCommands::OnSelectTool>, R::Never,
     K::Disabled},

    // The mail navigation.
    {ID_PREVIOUS_MAIL, "previous mail", H::Frame, Layout<&LayoutCommands::OnPreviousMail>, R::None,
     K::RibbonBuilt, CATEGORY_MAIL_NAVIGATION, 0, kNoLabel},
    {ID_MAIL_NUMBER_EDIT, "mail number", H::Frame, Layout<&LayoutCommands::OnMailNumberEdit>,
     R::MailsSplit, K::RibbonBuilt, CATEGORY_MAIL_NAVIGATION, 0, kNoLabel},
    {ID_NEXT_MAIL, "next mail", H::Frame, Layout<&LayoutCommands::OnNextMail>, R::None,
     K::RibbonBuilt, CATEGORY_MAIL_NAVIGATION, 0, kNoLabel},
    {ID_ROTATE_RIGHT, "rotate right", H::Frame, Layout<&LayoutCommands::RotateRight>, R::MailsSplit,
     K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ROTATE_LEFT, "rotate left", H::Frame, Layout<&LayoutCommands::RotateLeft>, R::MailsSplit,
     K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ADD_PAGES, "add pages", H::Frame, Layout<&LayoutCommands::OnAddPages>, R::AddPages,
     K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_DELETE_PAGES, "delete pages", H::Frame, Layout<&LayoutCommands::OnDeletePages>,
     R::DeletePages, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_MOVE_PAGES, "move pages", H::Frame, Layout<&LayoutCommands::OnMovePages>, R::MovePages,
     K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_TEXT, "zoom text", H::Frame, nullptr, R::ZoomIndicator, K::UpdateOnly},
    {ID_ZOOM_SLIDER, "zoom slider", H::Frame, Zoom, R::ZoomIndicator, K::StatusBar},
    {ID_ZOOM_MENU_BUTTON, "zoom menu", H::Frame, Zoom, R::Commands, K::RibbonBuilt,
     CATEGORY_MAIL_NAVIGATION, 0, 480},
    {ID_ZOOM_100, "zoom 100", H::Frame, Zoom, R::Commands, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_FIT_WIDTH, "page width", H::Frame, Zoom, R::Commands, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_FIT_PAGE, "whole page", H::Frame, Zoom, R::Commands, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_MENU_FIRST, "zoom 200", H::Frame, Zoom, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 1, "zoom 175", H::Frame, Zoom, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 2, "zoom 150", H::Frame, Zoom, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 3, "zoom 125", H::Frame, Zoom, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 4, "zoom 75", H::Frame, Zoom, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 5, "zoom 50", H::Frame, Zoom, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_LAST, "zoom 25", H::Frame, Zoom, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_NEVER, "zoom never", H::Frame, nullptr, R::Never, K::Disabled},

    // The page list: its context menu and its keys. The frame hands the
    // tray commands it is sent to the page list.
    {Id(ID_PAGE_TRAY_FIRST), "tray 0", H::PageList, LayoutOfId<&LayoutCommands::OnTrayCommand>,
     R::Commands, K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 1, "tray 1", H::PageList, LayoutOfId<&LayoutCommands::OnTrayCommand>,
     R::Commands, K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 2, "tray 2", H::PageList, LayoutOfId<&LayoutCommands::OnTrayCommand>,
     R::Commands, K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 3, "tray 3", H::PageList, LayoutOfId<&LayoutCommands::OnTrayCommand>,
     R::Commands, K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    // The tray-4 command is the start category's printer button as well.
    {Id(ID_PAGE_TRAY_LAST), "tray 4", H::PageList, LayoutOfId<&LayoutCommands::OnTrayCommand>,
     R::Commands, K::Ribbon, CATEGORY_START, 0, IDS_TRAY_4},
    {Id(ID_PAGE_MOVE), "move", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_DELETE), "delete", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_ADD), "add", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_VM_PAGE_DELETE), "delete head or tail", H::PageList, nullptr, R::Commands,
     K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_VM_PAGE_ADD), "add head or tail", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_EDIT_CLEAR), "delete key", H::PageList, nullptr, R::None, K::Key, 0, kDeleteKey},
    {Id(ID_EDIT_SELECT_ALL), "select all", H::PageList, nullptr, R::None, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},

    // The context category.
    {ID_CONTEXT_FONT_FACE, "font", H::MainView, Marks<&MarkCommands::SetFace>, R::MarkStyle,
     K::RibbonBuilt, CATEGORY_CONTEXT, 0, kNoLabel},
    {ID_CONTEXT_FONT_SIZE, "font size", H::MainView, Marks<&MarkCommands::SetFontSize>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT, 0, kNoLabel},
    {ID_CONTEXT_BOLD, "bold", H::MainView, Marks<&MarkCommands::SetStyle>, R::MarkStyle,
     K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_CONTEXT_ITALIC, "italic", H::MainView, Marks<&MarkCommands::SetStyle>, R::MarkStyle,
     K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_CONTEXT_UNDERLINE, "underline", H::MainView, Marks<&MarkCommands::SetStyle>, R::MarkStyle,
     K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_CONTEXT_FILL_COLOUR, "fill colour", H::MainView, Marks<&MarkCommands::SetFillColour>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_CONTEXT_LINE_COLOUR, "line colour", H::MainView, Marks<&MarkCommands::SetLineColour>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 482},
    {ID_CONTEXT_TEXT_COLOUR, "text colour", H::MainView, Marks<&MarkCommands::SetTextColour>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_CONTEXT_VERTICAL, "text direction", H::MainView, Marks<&MarkCommands::SetTextDirection>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 290},
    {ID_CONTEXT_ALIGNMENT, "alignment", H::MainView, Marks<&MarkCommands::SetAlignment>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 337},
    {ID_CONTEXT_LINE_WIDTH, "line width", H::MainView, Marks<&MarkCommands::SetLineWidth>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 287},
    {ID_CONTEXT_LINE_STYLE, "line style", H::MainView, Marks<&MarkCommands::SetLineStyle>,
     R::MarkStyle, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 286},
    {ID_CONTEXT_HEIGHT, "height", H::MainView, Marks<&MarkCommands::SetSize>, R::OneAddressMark,
     K::RibbonBuilt, CATEGORY_CONTEXT, 0, 338},
    {ID_CONTEXT_WIDTH, "width", H::MainView, Marks<&MarkCommands::SetSize>, R::OneAddressMark,
     K::RibbonBuilt, CATEGORY_CONTEXT, 0, 298},
    {ID_CONTEXT_ROTATION, "rotation", H::MainView, Marks<&MarkCommands::SetRotation>,
     R::OneAddressMark, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 297},
    {ID_CONTEXT_UPDATE_ONLY, "mark update", H::MainView, nullptr, R::OneAddressMark, K::UpdateOnly},
    {ID_CONTEXT_X, "x", H::MainView, nullptr, R::Never, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 32943},
    {ID_CONTEXT_Y, "y", H::MainView, nullptr, R::Never, K::RibbonBuilt, CATEGORY_CONTEXT, 0, 32944},
    {ID_CONTEXT_PREFIX, "prefix", H::MainView, nullptr, R::OneAddressMark, K::RibbonBuilt,
     CATEGORY_CONTEXT, 0, 115},
    {ID_CONTEXT_SUFFIX, "suffix", H::MainView, nullptr, R::OneAddressMark, K::RibbonBuilt,
     CATEGORY_CONTEXT, 0, 120},
    {ID_CONTEXT_SECOND_NUMBER, "second number", H::MainView,
     Marks<&MarkCommands::SetSecondPageNumber>, R::PageNumbers, K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_CONTEXT_FIRST_NUMBER, "first number", H::MainView, Marks<&MarkCommands::SetFirstPageNumber>,
     R::PageNumbers, K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_CONTEXT_START_NUMBER, "start number", H::MainView, Marks<&MarkCommands::SetStartNumber>,
     R::SerialNumber, K::RibbonBuilt, CATEGORY_CONTEXT},
    {ID_TRANSPARENCY_FIRST, "transparency 0", H::MainView, Marks<&MarkCommands::SetTransparency>,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 1, "transparency 10", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 2, "transparency 20", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 3, "transparency 30", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 4, "transparency 40", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_DEFAULT, "transparency 50", H::MainView, Marks<&MarkCommands::SetTransparency>,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 6, "transparency 60", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 7, "transparency 70", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 8, "transparency 80", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 9, "transparency 90", H::MainView,
     Marks<&MarkCommands::SetTransparency>, R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT,
     IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_LAST, "transparency 100", H::MainView, Marks<&MarkCommands::SetTransparency>,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
};

}  // namespace

std::span<const CommandRow> CommandTable() {
    // The span covers the whole array in table order.
    return kTable;
}

unsigned int CommandLabel(int id) {
    const CommandRow* row = FindCommand(id);
    // A found row's label is returned unless it is kOwnLabel; in that case, and for ids not in the
    // table, the id itself serves as the string id. The tray-4 row, for example, gives IDS_TRAY_4.
    return row != nullptr && row->label != kOwnLabel ? row->label : static_cast<unsigned int>(id);
}

const CommandRow* FindCommand(int id) {
    // A linear scan over the rows in table order, stopping at the first match.
    const auto* row = std::find_if(std::begin(kTable), std::end(kTable),
                                   [id](const CommandRow& r) { return r.id == id; });
    // An unknown id gives nullptr, which CommandLabel treats like kOwnLabel.
    return row != std::end(kTable) ? row : nullptr;
}

}  // namespace shell
