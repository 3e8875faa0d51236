// The window tests' own home: the toolkit's folders lie in the program's
// folder whatever the user's home holds, and no message bus is reached (nor
// one started) when the toolkit asks for it.
#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The program's own folder, which its temporary files name.
fs::path ProgramFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr ? fs::path(folder) : fs::path();
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !folder.empty() && !relative.empty() && *relative.begin() != "..";
}

TEST(PrivateHome, TheToolkitsFoldersLieInTheProgramsOwnFolder) {
    const fs::path folder = ProgramFolder();
    for (const char* path :
         {g_get_home_dir(), g_get_user_config_dir(), g_get_user_cache_dir(), g_get_user_state_dir(),
          g_get_user_data_dir(), g_get_user_runtime_dir()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(IsWithin(path, folder)) << "outside " << folder;
        EXPECT_TRUE(fs::is_directory(path));
    }
    struct stat runtime {};
    ASSERT_EQ(::stat(g_get_user_runtime_dir(), &runtime), 0);
    EXPECT_EQ(runtime.st_mode & 0777U, 0700U);
}

// A bus launcher first on the search path marks each start; the toolkit
// starts one when no session bus is named.
TEST(PrivateHome, NoMessageBusIsReachedNorStarted) {
    const fs::path bin = ProgramFolder() / "launcher-bin";
    const fs::path started = ProgramFolder() / "launcher-started";
    fs::create_directories(bin);
    fs::remove(started);
    {
        std::ofstream launcher(bin / "dbus-launch");
        launcher << "#!/bin/sh\ntouch '" << started.string() << "'\nexit 1\n";
    }
    fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
    const std::string path = bin.string() + ":" + std::getenv("PATH");
    const std::string kept = std::getenv("PATH");
    ASSERT_EQ(::setenv("PATH", path.c_str(), 1), 0);
    for (const GBusType bus : {G_BUS_TYPE_SESSION, G_BUS_TYPE_SYSTEM}) {
        SCOPED_TRACE(bus == G_BUS_TYPE_SESSION ? "session bus" : "system bus");
        GError* error = nullptr;
        const std::unique_ptr<GDBusConnection, decltype(&g_object_unref)> connection(
            g_bus_get_sync(bus, nullptr, &error), g_object_unref);
        EXPECT_EQ(connection, nullptr);
        EXPECT_NE(error, nullptr);
        if (error != nullptr) g_error_free(error);
    }
    ::setenv("PATH", kept.c_str(), 1);
    EXPECT_FALSE(fs::exists(started)) << "a bus was started";
}

}  // namespace
