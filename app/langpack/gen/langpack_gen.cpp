// Builds one language's resource source for the language library: the string
// table, the merged XRC document with its $(id) texts filled in, bitmaps and
// the about text, all as data of a C++ source.
//
//   langpack_gen <out.cpp> <strings dir> <fallback strings dir> <about file>
//                [--xrc <file>...] [--bitmap <file>...]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "win32/text.h"

namespace fs = std::filesystem;

namespace {

using StringTable = std::map<unsigned, std::string>;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Unescape(const std::string& text, const std::string& where) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) throw std::runtime_error(where + ": trailing backslash");
        switch (text[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                throw std::runtime_error(where + ": unknown escape");
        }
    }
    return out;
}

// Every *.txt of a folder: "<id>\t<text>" lines, '#' comments.
StringTable ReadStrings(const fs::path& folder) {
    StringTable table;
    if (!fs::is_directory(folder)) return table;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::istringstream lines(ReadFile(file));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            const std::string where = file.string() + ":" + std::to_string(number);
            const auto tab = line.find('\t');
            if (tab == std::string::npos || tab == 0 || line.find_first_not_of("0123456789") != tab)
                throw std::runtime_error(where + ": expected <id><TAB><text>");
            const unsigned long id = std::stoul(line.substr(0, tab));
            if (id > 0xFFFF) throw std::runtime_error(where + ": id above 65535");
            if (!table.emplace(static_cast<unsigned>(id), Unescape(line.substr(tab + 1), where))
                     .second)
                throw std::runtime_error(where + ": string " + std::to_string(id) +
                                         " defined twice");
        }
    }
    return table;
}

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// $(id) replaced by the string's text.
std::string FillTexts(const std::string& xrc, const StringTable& strings, const fs::path& file) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at; (at = xrc.find("$(", pos)) != std::string::npos;) {
        const auto close = xrc.find(')', at);
        const std::string digits =
            close == std::string::npos ? std::string() : xrc.substr(at + 2, close - at - 2);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error(file.string() + ": bad $( ) reference");
        const auto text = strings.find(static_cast<unsigned>(std::stoul(digits)));
        if (text == strings.end())
            throw std::runtime_error(file.string() + ": no string " + digits);
        out += xrc.substr(pos, at - pos);
        out += XmlEscape(text->second);
        pos = close + 1;
    }
    return out + xrc.substr(pos);
}

// The objects of one XRC document: what lies inside its <resource> element.
std::string ResourceBody(const std::string& xrc, const fs::path& file) {
    const auto open = xrc.find("<resource");
    const auto openEnd = open == std::string::npos ? open : xrc.find('>', open);
    const auto close = xrc.rfind("</resource>");
    if (openEnd == std::string::npos || close == std::string::npos || close < openEnd)
        throw std::runtime_error(file.string() + ": not an XRC document");
    return xrc.substr(openEnd + 1, close - openEnd - 1);
}

void WriteBytes(std::ostream& out, const std::string& name, const std::string& bytes) {
    out << "const unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0) out << "\n    ";
        out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    }
    out << "0};\n";
}

void WriteStrings(std::ostream& out, const StringTable& strings) {
    out << "const StringEntry kStrings[] = {\n";
    for (const auto& [id, text] : strings) {
        out << "    {" << id << ", u\"";
        for (const char16_t unit : win32::Utf8ToUtf16(text)) {
            if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\' && unit != '?') {
                out << static_cast<char>(unit);
            } else {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%04x", static_cast<unsigned>(unit));
                out << code << "\" u\"";
            }
        }
        out << "\"},\n";
    }
    out << "};\n";
}

struct Arguments {
    fs::path output, strings, fallback, about;
    std::vector<fs::path> xrc, bitmaps;
};

Arguments Parse(int argc, char** argv) {
    if (argc < 5)
        throw std::runtime_error("usage: langpack_gen <out> <strings> <fallback> <about> ...");
    Arguments args{argv[1], argv[2], argv[3], argv[4], {}, {}};
    std::vector<fs::path>* list = nullptr;
    for (int i = 5; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--xrc")
            list = &args.xrc;
        else if (arg == "--bitmap")
            list = &args.bitmaps;
        else if (list == nullptr)
            throw std::runtime_error("unexpected argument " + arg);
        else
            list->emplace_back(arg);
    }
    return args;
}

void Generate(const Arguments& args) {
    StringTable strings = ReadStrings(args.strings);
    for (const auto& [id, text] : ReadStrings(args.fallback)) strings.emplace(id, text);
    std::string xrc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">";
    for (const auto& file : args.xrc)
        xrc += FillTexts(ResourceBody(ReadFile(file), file), strings, file);
    xrc += "</resource>\n";

    std::ostringstream out;
    out << "// Generated by langpack_gen; do not edit.\n#include \"langpack_data.h\"\n\n"
           "namespace langpack {\n\n";
    WriteStrings(out, strings);
    WriteBytes(out, "kXrc", xrc);
    WriteBytes(out, "kAbout", ReadFile(args.about));
    std::ostringstream table;
    table << "const ResourceEntry kResources[] = {\n"
          << "    {0, u\"XRC\", 1, {kXrc, " << xrc.size() << "}},\n"
          << "    {0, u\"RT_RCDATA\", 192, {kAbout, " << ReadFile(args.about).size() << "}},\n";
    for (std::size_t i = 0; i < args.bitmaps.size(); ++i) {
        const auto& file = args.bitmaps[i];
        const std::string stem = file.stem().string();
        if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error(file.string() + ": a bitmap is named by its id");
        const std::string name = "kBitmap" + std::to_string(i);
        const std::string bytes = ReadFile(file);
        WriteBytes(out, name, bytes);
        table << "    {2, nullptr, " << stem << ", {" << name << ", " << bytes.size() << "}},\n";
    }
    table << "};\n";
    out << table.str()
        << "const std::size_t kStringCount = sizeof kStrings / sizeof kStrings[0];\n"
           "const std::size_t kResourceCount = sizeof kResources / sizeof kResources[0];\n\n"
           "}  // namespace langpack\n";

    const fs::path temporary = args.output.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << out.str();
        if (!file) throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, args.output);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Generate(Parse(argc, argv));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "langpack_gen: " << error.what() << '\n';
        return 1;
    }
}
