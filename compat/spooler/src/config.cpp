/*
 * Reads the printers configuration file into sections of key-value settings and turns a queue's
 * input-slot and media-type entries into PPD choices by code. Parser walks the text line by line,
 * keeping a pointer to the section being filled and collecting each problem as an error string
 * instead of failing. ParsePrintersConfig then drops virtual printers that lack a driver.
 * LoadPrintersConfig holds one parsed copy behind a mutex and parses again only when the file's
 * identity, size or time changes, which also limits error output to once per change.
 */
#include "config.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "win32/folders.h"

namespace spooler {
namespace {

// Blanks are space, tab and carriage return, so lines ending in CRLF lose the CR; an all-blank
// text gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsChoiceKey(std::string_view key) {
    return key.starts_with(kInputSlotPrefix) || key.starts_with(kMediaTypePrefix);
}

// A PPD choice keyword that can stand in a page's feature comment.
bool IsChoiceKeyword(std::string_view choice) {
    if (choice.empty() || choice.size() > kMaxChoiceBytes) return false;
    // The test rejects control characters, space, DEL and every byte of 0x80 and above, whether
    // char is signed or not.
    return std::all_of(choice.begin(), choice.end(),
                       [](char c) { return c > ' ' && c < 0x7F && c != '/' && c != ':'; });
}

// Adds the choice of an input-slot.N or media-type.N entry; false when its
// code or choice is malformed.
bool AddChoice(std::string_view key, std::string_view choice, QueueChoices& choices) {
    if (!IsChoiceKeyword(choice)) return false;
    long long code = 0;
    if (key.starts_with(kInputSlotPrefix)) {
        // A bin code must lie from 1 to 0x7FFF so it fits a SHORT; "input-slot.0x102" gives code
        // 258.
        if (!ParseConfigNumber(key.substr(kInputSlotPrefix.size()), 1, 0x7FFF, code)) return false;
        choices.inputSlots.emplace(static_cast<SHORT>(code), choice);
        return true;
    }
    if (!ParseConfigNumber(key.substr(kMediaTypePrefix.size()), 1, 0xFFFFFFFFLL, code)) {
        return false;
    }
    // emplace leaves an existing entry alone, so of two entries for one code the first one counts.
    choices.mediaTypes.emplace(static_cast<DWORD>(code), choice);
    return true;
}

class Parser {
public:
    PrintersConfig Run(std::string_view text) {
        std::size_t lineNo = 0;
        while (!text.empty()) {
            const auto end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            ++lineNo;
            // An overlong line is reported and skipped whole, but the line count still advances so
            // later errors name the right line.
            if (line.size() > kMaxConfigLine) {
                Error(lineNo, "line too long");
                continue;
            }
            Line(lineNo, Trim(line));
        }
        return std::move(m_config);
    }

private:
    void Error(std::size_t lineNo, const std::string& what) {
        m_config.errors.push_back("line " + std::to_string(lineNo) + ": " + what);
    }

    void Line(std::size_t lineNo, std::string_view line) {
        // Lines starting with '#' or ';' are comments; line arrives already trimmed, so indented
        // comments count too.
        if (line.empty() || line.front() == '#' || line.front() == ';') return;
        if (line.front() == '[') {
            Section(lineNo, line);
            return;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            Error(lineNo, "expected key = value");
            return;
        }
        // After a rejected section every setting is dropped without a message; only settings
        // before the first section are reported.
        if (m_current == nullptr) {
            if (!m_skipping) Error(lineNo, "setting outside a section");
            return;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        // checked is thrown away: the choice is only validated here, the raw setting is kept, and
        // ReadQueueChoices parses it again later.
        QueueChoices checked;
        if (key.empty()) {
            Error(lineNo, "empty key");
        } else if (!m_current->isVirtual && IsChoiceKey(key) && !AddChoice(key, value, checked)) {
            Error(lineNo, "bad choice entry");
        } else if (m_current->settings.size() >= kMaxConfigKeys) {
            Error(lineNo, "too many settings");
        } else {
            m_current->settings.emplace_back(key, value);
        }
    }

    void Section(std::size_t lineNo, std::string_view line) {
        m_current = nullptr;
        m_skipping = true;
        // A section header is never empty here, since Line calls this only when the line starts
        // with '['.
        if (line.back() != ']') {
            Error(lineNo, "unterminated section");
            return;
        }
        line = Trim(line.substr(1, line.size() - 2));
        // Only the first space splits kind from name, so a name may hold spaces: "[queue Office
        // Laser]" names "Office Laser".
        const auto space = line.find(' ');
        const std::string_view kind = line.substr(0, space);
        const std::string_view name =
            space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
        if (kind != "printer" && kind != "queue") {
            Error(lineNo, "unknown section kind");
            return;
        }
        if (name.empty() || name.size() > kMaxPrinterNameBytes) {
            Error(lineNo, "bad printer name");
            return;
        }
        const bool isVirtual = kind == "printer";
        // Duplicates are checked per kind, so a printer and a queue may share a name.
        if (m_config.Find(isVirtual, name) != nullptr) {
            Error(lineNo, "printer listed twice");
            return;
        }
        if (m_config.printers.size() >= kMaxConfigPrinters) {
            Error(lineNo, "too many printers");
            return;
        }
        m_config.printers.push_back({isVirtual, std::string(name), {}});
        // The pointer is taken after push_back, so a reallocation of the vector cannot leave it
        // pointing at a moved element; earlier sections are never reached through it.
        m_current = &m_config.printers.back();
        m_skipping = false;
    }

    PrintersConfig m_config;
    ConfiguredPrinter* m_current = nullptr;
    bool m_skipping = false;  // inside a rejected section
};

}  // namespace

std::string ConfiguredPrinter::Get(std::string_view key) const {
    for (const auto& [k, v] : settings) {
        if (k == key) return v;
    }
    return {};
}

const ConfiguredPrinter* PrintersConfig::Find(bool isVirtual, std::string_view name) const {
    for (const auto& printer : printers) {
        if (printer.isVirtual == isVirtual && printer.name == name) return &printer;
    }
    return nullptr;
}

PrintersConfig ParsePrintersConfig(std::string_view text) {
    // The missing-driver errors carry no line number and follow every line error.
    PrintersConfig config = Parser().Run(text);
    // A virtual printer needs its driver's name.
    std::erase_if(config.printers, [&config](const ConfiguredPrinter& printer) {
        if (!printer.isVirtual || !printer.Get("driver").empty()) return false;
        config.errors.push_back("printer " + printer.name + ": no driver");
        return true;
    });
    return config;
}

QueueChoices ReadQueueChoices(const Settings& settings) {
    QueueChoices choices;
    for (const auto& [key, value] : settings) {
        // Malformed entries were already reported by the parser, so here they are skipped without
        // a message.
        if (IsChoiceKey(key)) AddChoice(key, value, choices);
    }
    return choices;
}

std::string PrintersConfigPath() {
    const std::string folder = win32::LocationPath(win32::Location::CommonAppData);
    return folder.empty() ? std::string() : folder + "/printers.conf";
}

bool ParseConfigNumber(std::string_view text, long long minimum, long long maximum,
                       long long& value) {
    text = Trim(text);
    int base = 10;
    // The prefix needs at least one digit after it; "0x" alone is read as decimal and fails
    // because the 'x' is left over.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    long long parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    // from_chars must consume the whole text; "12a" stops at 'a' and is rejected, and an empty
    // text fails too.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    if (parsed < minimum || parsed > maximum) return false;
    value = parsed;
    return true;
}

PrintersConfig LoadPrintersConfig() {
    // The file is parsed again only when its path, file, size or time changes.
    static std::mutex mutex;
    static std::string cachedPath;
    static struct timespec cachedTime {};
    static off_t cachedSize = -1;
    static ino_t cachedInode = 0;
    static PrintersConfig cached;

    const std::string path = PrintersConfigPath();
    struct stat st {};
    // A missing or non-regular file gives an empty configuration without touching the cache, so
    // the next read of a restored file is parsed anew.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};

    std::lock_guard lock(mutex);
    // The inode, size and nanosecond modification time must all match, so replacing the file by
    // rename or editing it in place both force a new parse.
    if (path == cachedPath && st.st_ino == cachedInode && st.st_size == cachedSize &&
        st.st_mtim.tv_sec == cachedTime.tv_sec && st.st_mtim.tv_nsec == cachedTime.tv_nsec) {
        return cached;
    }
    PrintersConfig config;
    // An oversized file gives a configuration with one error and no printers; it is cached like
    // any other result.
    if (static_cast<std::size_t>(st.st_size) > kMaxConfigBytes) {
        config.errors.emplace_back("file larger than 1 MiB, not read");
    } else {
        std::ifstream in(path, std::ios::binary);
        std::string text(static_cast<std::size_t>(st.st_size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // The file may have shrunk since stat, so only the bytes actually read are parsed.
        text.resize(static_cast<std::size_t>(in.gcount()));
        config = ParsePrintersConfig(text);
    }
    // Errors are printed only on a fresh parse; cached returns above skip this, which limits
    // output to once per change.
    for (const auto& error : config.errors) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    }
    cachedPath = path;
    cachedTime = st.st_mtim;
    cachedSize = st.st_size;
    cachedInode = st.st_ino;
    cached = config;
    return config;
}

}  // namespace spooler
