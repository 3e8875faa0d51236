// The process-wide print context: made by Initialize, released by Finalize.
#pragma once

void CreatePrintContext();
void ReleasePrintContext();
bool HasPrintContext();
