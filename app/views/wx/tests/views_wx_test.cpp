/*
 * Tests the paint target and the view message window against a live display. A painted window
 * passes its paint through CPaintTarget to a painter that fills a memory DC and copies it over;
 * the pixels read back from the window and from its parent then show where the copy landed. The
 * message tests install a wake hook so that posted win32 messages are dispatched from the
 * toolkit's loop. They then check that messages arrive, and that the window goes with its owner or
 * before it.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <functional>
#include <vector>

#include "gdi/blit.h"
#include "gdi/objects.h"
#include "guitest/windowtest.h"
#include "views/memorydc.h"
#include "views/painttarget.h"
#include "views/viewmessagewindow.h"
#include "win32/window.h"

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

// A window that paints through CPaintTarget what its painter draws.
class PaintedWindow final : public wxWindow {
public:
    using Painter = std::function<void(HDC target, const RECT& client)>;

    // Put at (7, 5) in its parent, so parent pixel (7, 5) is window pixel (0, 0), as the readings
    // from the panel check.
    PaintedWindow(wxWindow* parent, Painter painter)
        : wxWindow(parent, wxID_ANY, wxPoint(7, 5), wxSize(kWidth, kHeight)),
          m_painter(std::move(painter)) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            // Declared after dc, so it is destroyed first; dc has to outlive it.
            const views::CPaintTarget target(dc);
            ++paints;
            if (target) m_painter(target.GetHdc(), target.GetClientRect());
            // Recorded even when the target is null; the rect is then all zeros.
            clients.push_back(target.GetClientRect());
        });
    }
    int paints = 0;
    std::vector<RECT> clients;

private:
    Painter m_painter;
};

wxColour At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

void Settle(wxWindow& window) {
    window.Refresh();
    window.Update();
    windowtest::ShowAndSettle(window);
}

TEST(PaintTarget, AMemoryDcCopiedThroughItShowsInTheWindow) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(120, 100));
    auto* panel = new wxPanel(frame);  // the frame would fill its only child
    panel->SetBackgroundColour(*wxBLACK);
    auto* window = new PaintedWindow(panel, [](HDC target, const RECT& client) {
        // A green field with a red block at (10, 5)-(30, 15) and a blue
        // pixel at (59, 39), the client's last.
        CMemoryDc buffer;
        // The client starts at (0, 0), so right and bottom are the width and height, 60 by 40.
        const SIZE size{client.right, client.bottom};
        buffer.Create(target, &size);
        ASSERT_TRUE(buffer.IsCreated());
        const RECT red{10, 5, 30, 15};
        // A one-pixel rect: right and bottom are exclusive.
        const RECT blue{kWidth - 1, kHeight - 1, kWidth, kHeight};
        for (const auto& [rect, colour] :
             {std::pair{client, RGB(0, 255, 0)}, {red, RGB(255, 0, 0)}, {blue, RGB(0, 0, 255)}}) {
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(buffer.GetSafeHdc(), &rect, brush);
            DeleteObject(brush);
        }
        buffer.CopyToReference(&client);
    });
    frame->Show();
    Settle(*frame);
    // The display maps the window and asks for its paint on its own clock.
    ASSERT_TRUE(windowtest::PumpUntil([&] { return window->paints > 0; })) << "never painted";
    EXPECT_EQ(window->clients.back().right, kWidth);
    EXPECT_EQ(window->clients.back().bottom, kHeight);

    const wxImage shown = windowtest::ShownPixels(*window);
    EXPECT_EQ(At(shown, 0, 0), wxColour(0, 255, 0));
    EXPECT_EQ(At(shown, 10, 5), wxColour(255, 0, 0));
    // (29, 14) is the red block's last pixel; one step right or down, at (30, 14) or (29, 15), is
    // green again.
    EXPECT_EQ(At(shown, 29, 14), wxColour(255, 0, 0));
    EXPECT_EQ(At(shown, 30, 14), wxColour(0, 255, 0));
    EXPECT_EQ(At(shown, 29, 15), wxColour(0, 255, 0));
    EXPECT_EQ(At(shown, kWidth - 1, kHeight - 1), wxColour(0, 0, 255));
    // Only the very last pixel is blue; its left neighbour stays green.
    EXPECT_EQ(At(shown, kWidth - 2, kHeight - 1), wxColour(0, 255, 0));
    const wxImage around = windowtest::ShownPixels(*panel);
    EXPECT_EQ(At(around, 6, 5), wxColour(0, 0, 0)) << "left of the window";
    EXPECT_EQ(At(around, 7, 5), wxColour(0, 255, 0));
    // Panel (17, 10) minus the offset (7, 5) is window (10, 5), the red block's first pixel.
    EXPECT_EQ(At(around, 17, 10), wxColour(255, 0, 0));
    frame->Destroy();
    // Lets the frame's deferred destruction run before the next test.
    wxTheApp->Yield(true);
}

// Dispatches the thread's queue from the toolkit's loop, as the
// application's wake hook does.
class Wake {
public:
    Wake() {
        win32::SetMessageWakeHook(GetCurrentThreadId(), [] {
            // The hook only queues the dispatch on the toolkit's loop, so a posted message is
            // handled during a later Yield, never inside PostMessageW.
            if (wxTheApp != nullptr) wxTheApp->CallAfter([] { win32::DispatchPending(); });
        });
    }
    // Clears the hook so that later tests on this thread don't queue dispatches.
    ~Wake() { win32::SetMessageWakeHook(GetCurrentThreadId(), {}); }
    Wake(const Wake&) = delete;
    Wake& operator=(const Wake&) = delete;
};

void Yield() {
    // Several passes with short sleeps give both the queued call and the dispatch it triggers a
    // chance to run.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};

TEST(ViewMessageWindow, HandsPostedMessagesToTheFunctionUntilItsOwnerGoes) {
    const Wake wake;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "messages");
    std::vector<Received> received;
    views::CViewMessageWindow messages(*frame, [&](UINT message, WPARAM wParam, LPARAM lParam) {
        // Only WM_USER and above are kept, so messages the window gets while it is created or
        // destroyed stay out of the list.
        if (message >= WM_USER) received.push_back({message, wParam, lParam});
    });
    const HWND hwnd = messages.GetHwnd();
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 11, 7, 9));
    EXPECT_TRUE(received.empty()) << "posted, not sent";
    Yield();
    EXPECT_EQ(received, (std::vector<Received>{{WM_USER + 11, 7, 9}}));

    frame->Destroy();
    // Lets the frame's destruction, and so its destroy event, run.
    Yield();
    EXPECT_EQ(messages.GetHwnd(), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    // Posting fails because the window no longer exists, so the function can't get a second
    // message.
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER + 12, 0, 0));
    EXPECT_EQ(received.size(), 1U);
}

TEST(ViewMessageWindow, GoesWithItselfBeforeItsOwner) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "messages");
    HWND hwnd = nullptr;
    {
        views::CViewMessageWindow messages(*frame, [](UINT, WPARAM, LPARAM) {});
        hwnd = messages.GetHwnd();
        EXPECT_TRUE(IsWindow(hwnd));
    }
    // The destructor destroyed the window and unbound from the frame while the frame was still
    // alive.
    EXPECT_FALSE(IsWindow(hwnd));
    frame->Destroy();  // finds no handler of the gone object
    Yield();
}

}  // namespace
