// A job run on a renderer process, and how it ended told as a failure of
// this library.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "document.h"
#include "renderer/process.h"

namespace pdfviewer {

// What a job does, as its failures name it: "Page 3" that takes too long
// "to draw", "cannot be drawn" when "drawing" it ended the renderer; "The
// page is not drawn."
struct Work {
    std::string subject;
    const char* verb;
    const char* cannot;
    const char* doing;
    const char* notDone;
    std::chrono::seconds time;
    std::uint64_t budget;
};

// A page's drawing.
Work Drawing(int number, std::chrono::seconds time, std::uint64_t budget);

// Raises the failure of a job that did not end well; passes on the reader's
// messages of one that did.
void Settle(const renderer::Outcome& outcome, const Work& work);

// Whether the renderer was last seen to hold the document open.
bool HeldBy(renderer::RendererProcess& process, std::uint64_t document);

// Opens the document in the renderer: as opened here, or as its number,
// file and password.
renderer::Outcome OpenIn(renderer::RendererProcess& process, OpenedDocument& document);
renderer::Outcome OpenIn(renderer::RendererProcess& process, std::uint64_t document, int file,
                         const std::optional<std::string>& password);

// Runs a job on a renderer (with fd when not -1), opening the document
// there first when it does not hold it; cancelled at once, without asking
// the renderer, when the thread's watch says so already.
renderer::Outcome RunJob(renderer::RendererProcess& process, OpenedDocument& document,
                         const renderer::Request& job, std::chrono::seconds time, int fd = -1);

}  // namespace pdfviewer
