// A page that cannot be drawn fails on every redraw (another zoom, another
// view, the list's picture); its error is posted once per package.
#pragma once

namespace asyncbridge {

// Which drawing failed: its kind, the mail (or region) and the page.
struct DrawnPage {
    int kind;
    int mail;
    int page;
};

// Inside the run lock only: reads the platform's error pair (so that it is
// cleared) and posts it unless the same page failed the same way before in
// this package.
void ReportDrawFailure(const DrawnPage& page);

// Inside the run lock only: the package changed; every page may report again.
void ForgetDrawFailures();

}  // namespace asyncbridge
