// Shared helpers of the package library's tests: activation, a sample
// package with every kind of content, a text dump of everything a document
// holds, the progress entry points and the temporary files of a save.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/tempdir.h"
#include "vqdlib/vqdlib.h"

namespace vqdtest {

// A new root package object (the class registered first).
IPackagePtr NewPackage();
// A new document of package.
IDocumentPtr NewDocument(const IPackagePtr& package);
IDocumentPtr CurrentDocument(const IPackagePtr& package);

// Fills doc with settings, sources, mails and pages of each kind, trays, an
// address CSV, form images and graphics objects. Source files are made in
// folder and deleted once added.
void BuildSample(const IDocumentPtr& doc, const std::filesystem::path& folder);
// Adds one more mail of one page (a change to tell two saves apart).
void AddMail(const IDocumentPtr& doc);

// Everything the document holds, as text (file contents included).
std::string Dump(const IDocumentPtr& doc, const std::filesystem::path& scratch);

using testsupport::Wide;
std::string ErrorDescription();  // the thread's COM error description (cleared)

// Progress seen through the entry points, and the answer they give.
struct ProgressLog {
    std::vector<double> open;
    std::vector<double> save;
    int stopAtSaveCall = -1;  // 0-based call that answers 1
    int stopAtOpenCall = -1;
};
ProgressLog& Progress();

// The temporary files a save leaves next to target.
std::vector<std::filesystem::path> TempFilesNextTo(const std::filesystem::path& target);

}  // namespace vqdtest
