// The PDF driver's print path: each print job of the record becomes one
// document on the PDF driver's printer, page by page with the paper each
// page asks for, the pages composed by DrawLetter (directly, or once per job
// into a page picture that the following mails replay) and the marks drawn
// over every envelope page.
#pragma once

#include "piececore/callbacks.h"
#include "printing/printcontext.h"

namespace piececore {

// True when every job ended; a stop asked by the callback drops only the
// job being printed, which leaves no document. A job whose start the user
// cancelled (or that lacked a buffer) sets the cancel flag, and it and every
// following job are started and ended with no page. False when the run
// failed (a job's end that could not hand the document over included), with
// its error pair. The record keeps its enclosure paper.
bool PrintPdfDriverPackage(PrintContext& context, PrintProgressCallback callback);

}  // namespace piececore
