// A DEVMODE as the print-setting library gets it: Kelvo_GetPrivateAddress
// finds the first marker in the driver's part whose whole block lies inside
// the record, and the page-data calls write inside that block only.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kelvoblock/block.h"
#include "printopts/printopts.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The header up to the end of dmDriverExtra: what a record needs to say its
// size.
constexpr std::size_t kHeaderBytes = offsetof(DEVMODEW, dmFields);

std::size_t Field(const std::uint8_t* record, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

// Where the block is, by plain search; null when there is none. A record
// short of the standard fields has no driver's part.
const BYTE* ExpectedBlock(const std::vector<BYTE>& record, std::size_t begin, std::size_t end) {
    if (begin < DEVMODE_STANDARD_SIZE) return nullptr;
    for (std::size_t at = begin; at + sizeof(KELVOPRIVATEBLOCK) <= end; ++at) {
        if (std::memcmp(record.data() + at, KELVO_MARKER, KELVO_MARKER_SIZE) == 0) {
            return record.data() + at;
        }
    }
    return nullptr;
}

// Runs a page-data call on the record and checks that no byte outside the
// block changed.
template <typename Call>
void WritesInsideBlock(std::vector<BYTE>& record, const BYTE* block, Call&& call) {
    const std::vector<BYTE> before = record;
    Require(call(reinterpret_cast<DEVMODEW*>(record.data())) == nullptr);  // no device context
    const std::size_t begin = static_cast<std::size_t>(block - record.data());
    const std::size_t end = begin + sizeof(KELVOPRIVATEBLOCK);
    Require(std::equal(record.begin(), record.begin() + begin, before.begin()));
    Require(std::equal(record.begin() + end, record.end(), before.begin() + end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return 0;
    const std::size_t driverPart = Field(data, offsetof(DEVMODEW, dmSize));
    const std::size_t end = driverPart + Field(data, offsetof(DEVMODEW, dmDriverExtra));
    if (end > size) return 0;
    // A buffer exactly as long as the record says (holding at least its
    // header), so that a read past its end is caught.
    std::vector<BYTE> record(data, data + std::max(end, kHeaderBytes));
    auto* devMode = reinterpret_cast<DEVMODEW*>(record.data());

    const BYTE* block = Kelvo_GetPrivateAddress(devMode);
    Require(block == ExpectedBlock(record, driverPart, end));
    if (block == nullptr) return 0;

    KELVOPAGEINFO info;
    std::memset(&info, 0xA5, sizeof info);
    WritesInsideBlock(record, block,
                      [&](DEVMODEW* dm) { return Kelvo_PbSetPageInfo(nullptr, dm, &info); });
    WritesInsideBlock(record, block,
                      [](DEVMODEW* dm) { return Kelvo_PbSetReady(nullptr, dm, -2, 0xFF); });
    return 0;
}
