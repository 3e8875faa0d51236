// The command table against the language library's sources, without a
// display: every command a ribbon element reaches has its element in the
// ribbon resource, in its category's page (or is built by the frame), and
// every text its element or menu item shows stands in the English and the
// Japanese string files. The frame's reachability test walks the built
// window; this one names a missing element or text before anything runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fennocshell/commandtable.h"

namespace fs = std::filesystem;

namespace {

using shell::CommandRow;
using shell::ReachKind;

fs::path LangpackDir() {
    const char* dir = std::getenv("TOLVANE_LANGPACK_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path();
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The ids of a language's string files ("<id>\t<text>" lines, '#' comments).
std::set<unsigned int> StringIds(const std::string& language) {
    std::set<unsigned int> ids;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(LangpackDir() / "strings" / language)) {
        std::istringstream lines(ReadText(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#' || line.find('\t') == std::string::npos) continue;
            ids.insert(static_cast<unsigned int>(std::stoul(line.substr(0, line.find('\t')))));
        }
    }
    return ids;
}

// A named object of the ribbon resource: its class, the page it lies in (-1
// outside the ribbon's pages), the menu it is an item of (0: none) and the
// string its label names (0: none).
struct ResourceObject {
    std::string kind;
    int page = -1;
    unsigned int menu = 0;
    unsigned int label = 0;
};

// The ribbon resource's named objects by name: the ribbon's pages are
// numbered in order, the menus' items keep their menu.
std::multimap<unsigned int, ResourceObject> RibbonObjects(const std::string& text) {
    const std::regex token(
        R"re(<object\s+class="([^"]*)"(?:\s+name="(\d+)")?[^>]*?(/?)>|</object>|<label>\$\((\d+)\)</label>)re");
    struct Open {
        std::string kind;
        unsigned int name = 0;
        int page = -1;
        unsigned int menu = 0;
        unsigned int label = 0;
    };
    std::vector<Open> open;
    std::multimap<unsigned int, ResourceObject> objects;
    int pages = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[4].matched) {
            if (!open.empty()) open.back().label = static_cast<unsigned int>(std::stoul(m[4]));
            continue;
        }
        if (m.str(0) == "</object>") {
            if (open.empty()) continue;
            const Open done = open.back();
            open.pop_back();
            if (done.name != 0) {
                objects.emplace(done.name,
                                ResourceObject{done.kind, done.page, done.menu, done.label});
            }
            continue;
        }
        Open object;
        object.kind = m[1];
        object.name = m[2].matched ? static_cast<unsigned int>(std::stoul(m[2])) : 0;
        object.page = open.empty() ? -1 : open.back().page;
        object.menu = open.empty() ? 0 : open.back().menu;
        if (object.kind == "page") object.page = pages++;
        if (!open.empty() && open.back().kind == "wxMenu") object.menu = open.back().name;
        if (m[3].length() > 0) {
            if (object.name != 0)
                objects.emplace(object.name,
                                ResourceObject{object.kind, object.page, object.menu, 0});
        } else {
            open.push_back(object);
        }
    }
    return objects;
}

// The ribbon resource's element of a command in its category's page, or
// the item of its menu; null when there is none.
const ResourceObject* ElementOf(const std::multimap<unsigned int, ResourceObject>& objects,
                                const CommandRow& row) {
    const auto [first, last] = objects.equal_range(static_cast<unsigned int>(row.id));
    for (auto it = first; it != last; ++it) {
        const ResourceObject& object = it->second;
        if (row.reach == ReachKind::Ribbon && object.page == static_cast<int>(row.category)) {
            return &object;
        }
        if (row.reach == ReachKind::RibbonMenu && object.menu == row.where) return &object;
    }
    return nullptr;
}

TEST(CommandResources, RibbonCommandsHaveTheirElementAndBothTexts) {
    ASSERT_FALSE(LangpackDir().empty()) << "TOLVANE_LANGPACK_DIR is not set";
    const auto objects = RibbonObjects(ReadText(LangpackDir() / "xrc" / "ribbon.xrc"));
    ASSERT_FALSE(objects.empty());
    const std::map<std::string, std::set<unsigned int>> strings{{"en", StringIds("en")},
                                                                {"ja", StringIds("ja")}};
    for (const CommandRow& row : shell::CommandTable()) {
        const bool resource = row.reach == ReachKind::Ribbon || row.reach == ReachKind::RibbonMenu;
        if (!resource && row.reach != ReachKind::RibbonBuilt) continue;
        SCOPED_TRACE(std::to_string(row.id) + " " + row.name);
        std::set<unsigned int> texts;
        if (row.label != shell::kNoLabel) texts.insert(shell::CommandLabel(row.id));
        if (resource) {
            const ResourceObject* element = ElementOf(objects, row);
            if (element == nullptr) {
                ADD_FAILURE() << "no element in the ribbon resource";
                continue;
            }
            if (element->label != 0) texts.insert(element->label);
        }
        for (const auto& [language, ids] : strings) {
            for (const unsigned int text : texts) {
                EXPECT_TRUE(ids.count(text) != 0) << "no " << language << " text " << text;
            }
        }
    }
}

// The reader itself: pages numbered in order, an element keeps its page
// through panels and bars, a menu item its menu, a label its string.
TEST(CommandResources, TheReaderPlacesElementsInTheirPagesAndMenus) {
    const std::string fixture = R"xrc(<resource>
  <object class="wxRibbonBar" name="307">
    <object class="page" name="30700"><label>$(30700)</label>
      <object class="panel" name="30710">
        <object class="wxRibbonButtonBar">
          <object class="button" name="57600"><label>$(57600)</label>
            <bitmap stock_id="wxART_NEW"/>
          </object>
        </object>
      </object>
    </object>
    <object class="page" name="30701">
      <object class="panel" name="30714"/>
      <object class="button" name="359"><label>$(360)</label></object>
    </object>
  </object>
  <object class="wxMenu" name="347">
    <object class="wxMenuItem" name="32237"><label>$(32237)</label></object>
  </object>
</resource>)xrc";
    const auto objects = RibbonObjects(fixture);
    const auto only = [&](unsigned int name) {
        EXPECT_EQ(objects.count(name), 1u) << name;
        return objects.find(name)->second;
    };
    EXPECT_EQ(only(57600).page, 0);
    EXPECT_EQ(only(57600).label, 57600u);
    EXPECT_EQ(only(30714).page, 1);
    EXPECT_EQ(only(359).page, 1);
    EXPECT_EQ(only(359).label, 360u);
    EXPECT_EQ(only(32237).menu, 347u);
    EXPECT_EQ(only(32237).page, -1);
    EXPECT_EQ(only(347).kind, "wxMenu");
}

}  // namespace
