#include <cstring>
#include <mutex>

#include "driver.h"
#include "spooler/driver.h"
#include "spooler/forms.h"
#include "win32/module.h"

namespace spooler {
namespace {

// A printer whose driver module is missing: the standard capabilities, and
// no job can start.
class StandardDriver final : public PrinterDriver {
public:
    Capabilities GetCapabilities() override { return StandardCapabilities(); }
};

class CupsDriver final : public PrinterDriver {
public:
    explicit CupsDriver(std::string destination) : m_destination(std::move(destination)) {}
    Capabilities GetCapabilities() override { return CupsCapabilities(m_destination); }

private:
    std::string m_destination;
};

// The driver modules installed with the system.
constexpr const WCHAR* kDriverModules[] = {u"kelvodrv.dll", u"pdfdriver.dll"};

// The longest page description taken from a driver.
constexpr int kMaxDescriptionBytes = 1 << 16;

// The functions of the driver modules that loaded; the modules stay loaded
// for the process.
const std::vector<SPOOLER_DRIVER_FUNCS>& DriverModules() {
    static std::vector<SPOOLER_DRIVER_FUNCS> modules;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const WCHAR* name : kDriverModules) {
            HMODULE module = LoadLibraryW(name);
            if (module == nullptr) continue;
            SPOOLER_DRIVER_FUNCS funcs{};
            const auto enable = reinterpret_cast<PFN_SpoolerDriverEnable>(
                GetProcAddress(module, SPOOLER_DRIVER_ENTRY_NAME));
            if (enable != nullptr && enable(SPOOLER_DRIVER_INTERFACE_VERSION, &funcs) != FALSE &&
                funcs.pfnServesDriver != nullptr) {
                modules.push_back(funcs);
            } else {
                FreeLibrary(module);
            }
        }
    });
    return modules;
}

// A printer driven by a driver module.
class ModuleDriver final : public PrinterDriver {
public:
    ModuleDriver(const SPOOLER_DRIVER_FUNCS& funcs, const PrinterRecord& printer)
        : m_funcs(funcs),
          m_name(printer.name),
          m_driver(printer.driverName),
          m_port(printer.portName),
          m_settings(printer.settings) {
        for (const auto& [key, value] : m_settings) {
            m_keys.push_back(key.c_str());
            m_values.push_back(value.c_str());
        }
        m_printer.pPrinterName = m_name.c_str();
        m_printer.pDriverName = m_driver.c_str();
        m_printer.pPortName = m_port.c_str();
        m_printer.cSettings = static_cast<DWORD>(m_keys.size());
        m_printer.ppSettingKeys = m_keys.data();
        m_printer.ppSettingValues = m_values.data();
    }
    ModuleDriver(const ModuleDriver&) = delete;
    ModuleDriver& operator=(const ModuleDriver&) = delete;

    Capabilities GetCapabilities() override {
        Capabilities caps;
        if (m_funcs.pfnGetForms == nullptr) caps.forms = StandardCapabilities().forms;
        if (m_funcs.pfnGetBins == nullptr) caps.bins.push_back(kAutomaticBin);
        if (m_funcs.pfnGetForms != nullptr) {
            std::vector<SPOOLER_DRIVER_FORM> forms(kMaxCapabilityEntries);
            const int count = m_funcs.pfnGetForms(&m_printer, forms.data(), Capacity());
            for (int i = 0; i < count && i < Capacity(); ++i) {
                const auto& form = forms[static_cast<std::size_t>(i)];
                caps.forms.push_back({static_cast<SHORT>(form.code),
                                      Bounded(form.name, std::size(form.name)), form.width,
                                      form.length});
            }
        }
        if (m_funcs.pfnGetBins != nullptr) {
            std::vector<SPOOLER_DRIVER_BIN> bins(kMaxCapabilityEntries);
            const int count = m_funcs.pfnGetBins(&m_printer, bins.data(), Capacity());
            for (int i = 0; i < count && i < Capacity(); ++i) {
                const auto& bin = bins[static_cast<std::size_t>(i)];
                caps.bins.push_back(
                    {static_cast<SHORT>(bin.code), Bounded(bin.name, std::size(bin.name))});
            }
        }
        if (m_funcs.pfnResolution != nullptr) caps.resolution = m_funcs.pfnResolution(&m_printer);
        if (!caps.forms.empty()) caps.defaultPaper = caps.forms.front().code;
        if (!caps.bins.empty()) caps.defaultBin = caps.bins.front().code;
        return caps;
    }

    WORD DriverVersion() override {
        return m_funcs.pfnDriverVersion ? m_funcs.pfnDriverVersion(&m_printer) : 0;
    }
    WORD DriverExtra() override {
        return m_funcs.pfnDriverExtra ? m_funcs.pfnDriverExtra(&m_printer) : 0;
    }
    bool FillPrivate(DEVMODEW* devMode, DWORD size) override {
        return m_funcs.pfnDefaultDevMode == nullptr ||
               m_funcs.pfnDefaultDevMode(&m_printer, devMode, size) != FALSE;
    }
    bool MergesPrivate() const override { return m_funcs.pfnMergeDevMode != nullptr; }
    bool MergePrivate(DEVMODEW* devMode, DWORD size, const DEVMODEW* input,
                      DWORD inputSize) override {
        return m_funcs.pfnMergeDevMode == nullptr ||
               m_funcs.pfnMergeDevMode(&m_printer, devMode, size, input, inputSize) != FALSE;
    }

    bool DecideDestination(JobDestination& destination) override {
        SPOOLER_DRIVER_DESTINATION given{};
        if (destination.folder.size() >= sizeof(given.folder)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        std::memcpy(given.folder, destination.folder.c_str(), destination.folder.size() + 1);
        given.replaceExisting = destination.replace ? TRUE : FALSE;
        if (m_funcs.pfnJobDestination != nullptr) {
            SetLastError(ERROR_SUCCESS);
            if (m_funcs.pfnJobDestination(&m_printer, &given) == FALSE) {
                if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_FUNCTION);
                return false;
            }
        }
        destination.folder.assign(given.folder, ::strnlen(given.folder, sizeof(given.folder)));
        destination.replace = given.replaceExisting != FALSE;
        return true;
    }

    std::string DescribePage(const std::vector<unsigned char>& devMode) override {
        if (m_funcs.pfnDescribePage == nullptr || devMode.size() < sizeof(DEVMODEW)) return {};
        const auto* dm = reinterpret_cast<const DEVMODEW*>(devMode.data());
        const auto size = static_cast<DWORD>(devMode.size());
        std::string text(256, '\0');
        int length = m_funcs.pfnDescribePage(&m_printer, dm, size, text.data(),
                                             static_cast<int>(text.size()));
        if (length >= static_cast<int>(text.size()) && length < kMaxDescriptionBytes) {
            text.assign(static_cast<std::size_t>(length) + 1, '\0');
            length = m_funcs.pfnDescribePage(&m_printer, dm, size, text.data(),
                                             static_cast<int>(text.size()));
        }
        if (length <= 0 || length >= static_cast<int>(text.size())) return {};
        text.resize(static_cast<std::size_t>(length));
        return text;
    }

    PaperSource PageSource(const std::vector<unsigned char>& devMode) override {
        PaperSource source;
        if (m_funcs.pfnPageSource == nullptr || devMode.size() < sizeof(DEVMODEW) ||
            m_funcs.pfnPageSource(&m_printer, reinterpret_cast<const DEVMODEW*>(devMode.data()),
                                  static_cast<DWORD>(devMode.size()), &source.bin,
                                  &source.mediaType) == FALSE) {
            return StandardPageSource(devMode);
        }
        return source;
    }

    SHORT PageDuplex(const std::vector<unsigned char>& devMode) override {
        SHORT duplex = DMDUP_SIMPLEX;
        if (m_funcs.pfnPageDuplex == nullptr || devMode.size() < sizeof(DEVMODEW) ||
            m_funcs.pfnPageDuplex(&m_printer, reinterpret_cast<const DEVMODEW*>(devMode.data()),
                                  static_cast<DWORD>(devMode.size()), &duplex) == FALSE) {
            return StandardPageDuplex(devMode);
        }
        return duplex;
    }

private:
    static int Capacity() { return static_cast<int>(kMaxCapabilityEntries); }

    // A fixed-size name field as a string, never reading past the field.
    static std::u16string Bounded(const WCHAR* text, std::size_t capacity) {
        std::size_t length = 0;
        while (length < capacity && text[length] != 0) ++length;
        return std::u16string(text, length);
    }

    SPOOLER_DRIVER_FUNCS m_funcs;
    std::u16string m_name;
    std::u16string m_driver;
    std::u16string m_port;
    Settings m_settings;
    std::vector<const char*> m_keys;
    std::vector<const char*> m_values;
    SPOOLER_DRIVER_PRINTER m_printer{};
};

}  // namespace

Capabilities StandardCapabilities() {
    Capabilities caps;
    for (const auto& form : SPOOLER_STANDARD_FORMS) {
        caps.forms.push_back({form.code, form.name, form.width, form.length});
    }
    caps.bins.push_back(kAutomaticBin);
    return caps;
}

PaperSource StandardPageSource(const std::vector<unsigned char>& devMode) {
    PaperSource source;
    if (devMode.size() < sizeof(DEVMODEW)) return source;
    DEVMODEW dm{};
    std::memcpy(&dm, devMode.data(), sizeof dm);
    source.bin = dm.dmDefaultSource;
    source.mediaType = dm.dmMediaType;
    return source;
}

SHORT StandardPageDuplex(const std::vector<unsigned char>& devMode) {
    if (devMode.size() < sizeof(DEVMODEW)) return DMDUP_SIMPLEX;
    DEVMODEW dm{};
    std::memcpy(&dm, devMode.data(), sizeof dm);
    return dm.dmDuplex;
}

std::unique_ptr<PrinterDriver> OpenDriver(const PrinterRecord& printer) {
    for (const auto& funcs : DriverModules()) {
        if (funcs.pfnServesDriver(printer.driverName.c_str()) != FALSE) {
            return std::make_unique<ModuleDriver>(funcs, printer);
        }
    }
    if (printer.kind == PrinterKind::Cups) return std::make_unique<CupsDriver>(printer.cupsName);
    return std::make_unique<StandardDriver>();
}

}  // namespace spooler
