// Seeds of the font name fuzz target: a well-formed table with names in two
// languages and encodings, and tables wrong in one field each.
#include "fuzzsupport/seeds.h"
#include "nametable.h"

using shell::testing::NameTable;
using shell::testing::Put16;

int main(int argc, char** argv) {
    const fuzzsupport::SeedFolder seeds(argc, argv);
    NameTable table;
    table.Add(3, 1, 1033, 1, "Mincho");
    table.Add(3, 1, 1041, 1, "\xE6\x98\x8E\xE6\x9C\x9D");
    table.Add(1, 0, 0, 1, "Mincho");
    const std::vector<std::uint8_t> good = table.Bytes();
    seeds.Add("names", good);

    std::vector<std::uint8_t> bytes = good;
    Put16(bytes, 2, 0xFFFF);
    seeds.Add("count-too-large", bytes);

    bytes = good;
    Put16(bytes, 4, 0xFFF0);
    seeds.Add("storage-outside", bytes);

    bytes = good;
    Put16(bytes, 6 + 8, 0xFFFF);
    seeds.Add("length-too-long", bytes);

    bytes = good;
    bytes.resize(6 + 12 + 7);
    seeds.Add("cut-in-record", bytes);
    return 0;
}
