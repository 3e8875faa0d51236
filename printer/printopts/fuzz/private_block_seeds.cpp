// Seeds of the private-block fuzz target: the driver's own record and
// records whose marker lies at the edges of the search.
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport/seeds.h"
#include "kelvoblock/block.h"
#include "kelvodrv/kelvodrv.h"

namespace {

// The record is dmSize plus extra zero bytes. The header copy is cut to the record's size when
// dmSize is short. Marker offsets count from the record's first byte, not from the driver part.
std::vector<BYTE> Record(WORD dmSize, WORD extra, std::initializer_list<std::size_t> markers) {
    std::vector<BYTE> bytes(static_cast<std::size_t>(dmSize) + extra);
    DEVMODEW header{};
    std::memcpy(header.dmDeviceName, u"Kelvo QS", sizeof(u"Kelvo QS"));
    header.dmSpecVersion = 0x0401;
    header.dmDriverVersion = kelvodrv::kDriverVersion;
    header.dmSize = dmSize;
    header.dmDriverExtra = extra;
    std::memcpy(bytes.data(), &header, std::min(sizeof header, bytes.size()));
    for (const std::size_t at : markers) {
        std::memcpy(bytes.data() + at, KELVO_MARKER, KELVO_MARKER_SIZE);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const fuzzsupport::SeedFolder seeds(argc, argv);
    seeds.Add("driver-record", Record(220, kelvodrv::kDriverExtra, {kelvodrv::kBlockOffset}));
    seeds.Add("no-driver-part", Record(220, 0, {}));
    // 220 + 120 gives a 340-byte record: a marker at 240 ends its 100-byte block exactly at 340,
    // while one at 241 overruns by a byte.
    seeds.Add("block-ends-with-record", Record(220, 120, {240}));
    seeds.Add("block-crosses-end", Record(220, 120, {241}));
    // Both blocks fit inside 520 bytes, so the first marker must be the one chosen.
    seeds.Add("first-of-two", Record(220, 300, {233, 301}));
    // The marker lies before dmSize, outside the driver part.
    seeds.Add("marker-before-driver-part", Record(220, 100, {100}));
    // dmSize 100 is short of the standard part, so no block may be found.
    seeds.Add("short-record", Record(100, 112, {100}));
    return 0;
}
