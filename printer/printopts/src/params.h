// The settings of Kelvo_SetInt and Kelvo_SetString: one parameter class per
// id. A setting runs value check, availability check, apply and field bit in
// turn; the DEVMODE changes only in the last two.
#pragma once

#include <memory>

#include "printopts/printopts.h"

namespace printopts {

class PrintParam {
public:
    PrintParam(const WCHAR* printerName, DEVMODEW* devMode)
        : m_printerName(printerName), m_devMode(devMode) {}
    virtual ~PrintParam() = default;
    PrintParam(const PrintParam&) = delete;
    PrintParam& operator=(const PrintParam&) = delete;

    // True when the value is acceptable; may resolve it (bin, paper index).
    virtual bool CheckValue() = 0;
    // False when the driver's present configuration forbids the setting.
    virtual bool CheckAvailable() { return true; }
    // Writes the DEVMODE field(s); false when nothing could be written.
    virtual bool Apply() = 0;
    // Sets the dmFields bit and the follow-up changes.
    virtual void SetFieldBit() {}

protected:
    const WCHAR* m_printerName;  // only for the settings that ask the printer
    DEVMODEW* m_devMode;
};

template <typename T>
class ParamT : public PrintParam {
public:
    ParamT(const WCHAR* printerName, DEVMODEW* devMode, T value)
        : PrintParam(printerName, devMode), m_value(value) {}

protected:
    T m_value;
};

// The parameter object of an id, or null for an id that is not accepted.
std::unique_ptr<PrintParam> MakeIntParam(UINT id, PRINTER_INFO_2W& info, UINT value);
std::unique_ptr<PrintParam> MakeStringParam(PRINTER_INFO_2W& info, const WCHAR* formName);

// Runs the four steps, recording the pair of the step that fails.
bool ApplyParam(PrintParam& param);

}  // namespace printopts
