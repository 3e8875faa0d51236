// Seeds of the printer-settings fuzz target: a save folder on the first
// line, then the stored file.
#include <string>

#include "fuzzsupport/seeds.h"

namespace {

const std::string kStored =
    "[Common]\n"
    "ViewAuto=0\n"
    "PathSaveStyle=1\n"
    "SavePath=\"/srv/out\"\n"
    "ReplaceSamename=1\n";

}  // namespace

int main(int argc, char** argv) {
    const fuzzsupport::SeedFolder seeds(argc, argv);
    seeds.Add("plain", "/home/user/PDF\n" + kStored);
    seeds.Add("nothing-stored", "/home/user/PDF\n");
    seeds.Add("unquoted-stored", "/srv/new\n[Common]\nSavePath=/srv/old\nViewAuto=1\n");
    seeds.Add("damaged-stored", "/srv/new\n[Common]\nPathSaveStyle=7\n");
    seeds.Add("wide",
              "/home/\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6\xE3\x83\xBC/\xE5\x87\xBA\xE5\x8A\x9B\n" +
                  kStored);
    seeds.Add("line-break", "/srv/one\rtwo\n" + kStored);
    // A folder with blanks or quotes at its ends came back trimmed.
    seeds.Add("regress-padded-save-folder", " /srv/padded out\t \n" + kStored);
    seeds.Add("regress-quoted-save-folder", "\"/srv/quoted\"\n" + kStored);
    return 0;
}
