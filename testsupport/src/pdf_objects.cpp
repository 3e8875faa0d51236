/*
 * Builds PDF files as strings for tests. FileOf numbers the given objects from 1 in list order and
 * appends a cross-reference table and a trailer whose root is object 1. Stream and FlateStream
 * wrap data as stream objects carrying the matching Length.
 */
#include "testsupport/pdf_objects.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace testsupport::pdf {

std::string FileOf(const std::vector<std::string>& objects) {
    std::string file = "%PDF-1.7\n";
    // Entry 0 is the head of the free list, and Size counts it, so three objects give Size 4.
    std::string table = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[32];
        // The offset is taken before object i+1 is appended, so it is the byte position where that
        // object starts. It is written in ten digits to fit the table's fixed-width entries.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", file.size());
        table += entry;
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref must give the byte position of the "xref" keyword, which starts right after the
    // last object.
    const std::size_t tableAt = file.size();
    return file + table + "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(tableAt) + "\n%%EOF\n";
}

std::string Stream(const std::string& dictionary, std::string_view data) {
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
           std::string(data) + "\nendstream";
}

std::string FlateStream(const std::string& dictionary, std::string_view data) {
    // compressBound gives room for the worst case. compress2 then sets size to the bytes it
    // actually used, and the resize cuts the string to that, so Length matches the packed data.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    packed.resize(size);
    return Stream(dictionary + " /Filter /FlateDecode", packed);
}

}  // namespace testsupport::pdf
