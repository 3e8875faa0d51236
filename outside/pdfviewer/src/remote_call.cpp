/*
 * Runs one piece of work in a renderer process and turns the outcome into a Failure or into reader
 * messages. RunJob makes sure the document is open in the process through OpenIn, calls the job
 * under a deadline, and retries once when the renderer replies that the document is not open. Each
 * process keeps a list of document ids it holds, most recent first, capped at kRendererDocuments.
 * Settle maps each way a call can end to an error code and a message built from a Work.
 */
#include "remote_call.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "page_limits.h"
#include "renderer/cancel.h"

namespace pdfviewer {

using renderer::Job;
using renderer::Outcome;
using renderer::Reply;
using renderer::Request;
using Clock = std::chrono::steady_clock;

namespace {

// The texts of a reply: the failure's message, then the reader's.
std::vector<std::string_view> Texts(const Reply& reply) {
    // The reply's text is zero-separated and cut to kMaxReplyText: "bad\0warn" with length 8 gives
    // "bad" and "warn"; a final zero adds no empty text, and a text lacking one runs to the
    // length.
    std::vector<std::string_view> texts;
    const std::size_t length = std::min<std::size_t>(reply.textLength, renderer::kMaxReplyText);
    std::size_t at = 0;
    while (at < length) {
        const void* end = std::memchr(reply.text + at, 0, length - at);
        const std::size_t size =
            end != nullptr
                ? static_cast<std::size_t>(static_cast<const char*>(end) - reply.text) - at
                : length - at;
        texts.emplace_back(reply.text + at, size);
        at += size + 1;
    }
    return texts;
}

// "1.2 seconds".
std::string Seconds(std::chrono::milliseconds time) {
    // Rounded to tenths: 1249 ms gives 12 tenths, "1.2 seconds"; 1250 ms gives "1.3 seconds".
    const long long tenths = (time.count() + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " seconds";
}

std::string SignalName(int signal) {
    // sigabbrev_np gives a name without its SIG prefix, or null for a number it does not know,
    // which is then printed as it is.
    const char* name = sigabbrev_np(signal);
    return name != nullptr ? "SIG" + std::string(name) : std::to_string(signal);
}

}  // namespace

// The wording Settle uses for drawing page `number`, such as "Page 3 cannot be drawn", with its
// time and memory budget.
Work Drawing(int number, std::chrono::seconds time, std::uint64_t budget) {
    return {"Page " + std::to_string(number),
            "draw",
            "cannot be drawn",
            "drawing it",
            "The page is not drawn.",
            time,
            budget};
}

void Settle(const Outcome& outcome, const Work& work) {
    const std::string& subject = work.subject;
    const std::string notDone = work.notDone;
    // Each case either returns or raises, so only a reply with code 0 gets past it.
    switch (outcome.end) {
        case Outcome::End::Replied: {
            const std::vector<std::string_view> texts = Texts(outcome.reply);
            for (std::size_t i = 1; i < texts.size(); ++i) ReaderMessages::Deliver(texts[i]);
            // The reader's messages are delivered even when the reply carries a failure; the first
            // text is always the failure's own message.
            if (outcome.reply.code == 0) return;
            Raise(static_cast<ErrorCode>(outcome.reply.code),
                  texts.empty() ? subject + " " + work.cannot + "." : std::string(texts[0]));
        }
        case Outcome::End::TimedOut:
            Raise(ErrorCode::TooLong,
                  subject + " takes more than " + std::to_string(work.time.count()) +
                      " seconds of processor time to " + work.verb + ". " + notDone);
        case Outcome::End::NotAnswering:
            Raise(ErrorCode::Drawing,
                  subject + " " + work.cannot + ": the page renderer does not answer (it used " +
                      Seconds(outcome.used) + " of its " + std::to_string(work.time.count()) +
                      " seconds of processor time in " + Seconds(outcome.waited) +
                      " of waiting) and was ended. " + notDone);
        case Outcome::End::Died:
            // Over budget only counts as an exit with the renderer's budget status and no signal;
            // the budget is shown in MB, so 512 << 20 bytes reads "512 MB".
            if (outcome.exitStatus == renderer::kOverBudgetStatus && outcome.signal == 0) {
                Raise(ErrorCode::TooLarge, subject + " needs more than " +
                                               std::to_string(work.budget >> 20) + " MB to " +
                                               work.verb + "; a page may take at most that much. " +
                                               notDone);
            }
            if (outcome.signal != 0) {
                Raise(ErrorCode::Drawing, subject + " " + work.cannot + ": " + work.doing +
                                              " ended the page renderer (" +
                                              SignalName(outcome.signal) +
                                              "), as a page beyond what may be drawn or a "
                                              "damaged page does. " +
                                              notDone);
            }
            Raise(ErrorCode::Drawing, subject + " " + work.cannot +
                                          ": the page renderer ended with status " +
                                          std::to_string(outcome.exitStatus) + ". " + notDone);
        case Outcome::End::Cancelled:
            Raise(ErrorCode::Cancelled, subject + " " + work.cannot +
                                            ": its caller cancelled it, and its page renderer "
                                            "was ended. " +
                                            notDone);
        // A lost renderer, like any end not handled above, becomes an Internal failure.
        case Outcome::End::Lost:
            break;
    }
    Raise(ErrorCode::Internal,
          subject + " " + work.cannot + ": the page renderer cannot be reached.");
}

bool HeldBy(renderer::RendererProcess& process, std::uint64_t document) {
    const auto& held = process.Documents();
    return std::find(held.begin(), held.end(), document) != held.end();
}

Outcome OpenIn(renderer::RendererProcess& process, OpenedDocument& document) {
    return OpenIn(process, document.Id(), document.File().get(), document.Password());
}

Outcome OpenIn(renderer::RendererProcess& process, std::uint64_t document, int file,
               const std::optional<std::string>& password) {
    // On success the document goes to the front of the process's list; with 8 held, opening a 9th
    // drops the one at the back.
    auto& held = process.Documents();
    auto open = std::make_unique<Request>();
    open->job = Job::Open;
    open->document = document;
    open->budgetBytes = kScreenBudgetBytes;
    if (password) {
        // A longer password is cut to kMaxPassword bytes.
        open->passwordLength =
            static_cast<std::uint32_t>(std::min(password->size(), renderer::kMaxPassword));
        std::memcpy(open->password, password->data(), open->passwordLength);
    }
    Outcome opened = process.Call(*open, file, Clock::now() + kOpenTime);
    // The list changes only when the renderer replied with success; a failed open leaves it as it
    // was.
    if (opened.end == Outcome::End::Replied && opened.reply.code == 0) {
        held.remove(document);
        held.push_front(document);
        if (held.size() > kRendererDocuments) held.pop_back();
    }
    return opened;
}

Outcome RunJob(renderer::RendererProcess& process, OpenedDocument& document, const Request& job,
               std::chrono::seconds time, int fd) {
    auto& held = process.Documents();
    // A cancel already asked for ends the job before the renderer is called.
    if (renderer::CancelAsked()) {
        Outcome cancelled;
        cancelled.end = Outcome::End::Cancelled;
        return cancelled;
    }
    // Two attempts: the renderer may no longer hold a document this list still names, answering
    // NotOpen; the id is then dropped and the document opened again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!HeldBy(process, document.Id())) {
            const Outcome opened = OpenIn(process, document);
            if (opened.end != Outcome::End::Replied || opened.reply.code != 0) return opened;
        }
        Outcome outcome = process.Call(job, fd, Clock::now() + time);
        const bool forgotten = outcome.end == Outcome::End::Replied &&
                               outcome.reply.code == static_cast<std::uint16_t>(ErrorCode::NotOpen);
        // Any other result counts: the document goes to the front of the list, or leaves it when
        // the process did not survive the call.
        if (!forgotten) {
            held.remove(document.Id());
            if (process.Alive()) held.push_front(document.Id());
            return outcome;
        }
        // Dropped so that the next attempt sees the document as not held and opens it.
        held.remove(document.Id());
    }
    // Two NotOpen replies in a row give a default-made Outcome.
    Outcome lost;
    return lost;
}

}  // namespace pdfviewer
