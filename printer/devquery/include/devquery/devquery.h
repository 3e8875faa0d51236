// SNMP printer query: asks a network printer for its states over SNMPv1.
// The records cross the library boundary with fixed little-endian layouts.
#pragma once

#include <cstddef>

#include "win32/base.h"

#define DEVQUERY_API __attribute__((visibility("default")))

// Kind of record SnmpGetPrinterInfo fills; any other kind is refused.
enum SNMPINFOTYPE : int {
    SNMPINFO_STATE = 0,       // SNMPSTATEINFO
    SNMPINFO_VALUE = 1,       // SNMPVALUEINFO
    SNMPINFO_STATETABLE = 2,  // SNMPSTATETABLEINFO
};

struct SNMPSTATEINFO {
    LONG state[5];
};

struct SNMPVALUEINFO {
    LONG index;  // input: 1 to 5
    LONG firstValue;
    LONG secondValue;
};

constexpr std::size_t SNMP_STATETABLE_ROWS = 30;
constexpr std::size_t SNMP_STATETABLE_NAME_LENGTH = 260;

struct SNMPSTATETABLEINFO {
    LONG flag;
    BYTE value;
    LONG state[SNMP_STATETABLE_ROWS];
    LONG valid;
    WCHAR name[SNMP_STATETABLE_ROWS][SNMP_STATETABLE_NAME_LENGTH];
};

static_assert(sizeof(SNMPSTATEINFO) == 20);
static_assert(sizeof(SNMPVALUEINFO) == 12 && offsetof(SNMPVALUEINFO, firstValue) == 4 &&
              offsetof(SNMPVALUEINFO, secondValue) == 8);
static_assert(sizeof(SNMPSTATETABLEINFO) == 15732 && offsetof(SNMPSTATETABLEINFO, value) == 4 &&
              offsetof(SNMPSTATETABLEINFO, state) == 8 &&
              offsetof(SNMPSTATETABLEINFO, valid) == 128 &&
              offsetof(SNMPSTATETABLEINFO, name) == 132);

extern "C" {
// Fills the record of the kind from the printer's answer; TRUE on success.
// A state record (kind 0) is written whatever the outcome, 0 where nothing
// was received; the other kinds are written only on success.
DEVQUERY_API BOOL SnmpGetPrinterInfo(const WCHAR* printerName, void* record, int kind);
}
