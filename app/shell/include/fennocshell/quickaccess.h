// The commands of the ribbon's quick access toolbar as the user's profile
// keeps them between runs: their ids in order, joined by commas, in the
// "Workspace" section.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "fennocshell/userprofile.h"

namespace shell {

inline constexpr char16_t kWorkspaceSection[] = u"Workspace";
inline constexpr char16_t kQuickAccessEntry[] = u"QuickAccessCommands";
// The most commands the toolbar holds; later ones are dropped.
inline constexpr std::size_t kMaxQuickAccessCommands = 32;

// The toolbar of a user who never changed it: New, Open and Save.
std::vector<int> DefaultQuickAccessCommands();
// The stored commands; the defaults when the profile holds none. Entries
// that are no command id (empty, signed, not a number, 0, above 65535) and
// repeated ids are left out.
std::vector<int> ReadQuickAccessCommands(ProfileStore& store);
// The commands stored; an empty toolbar is kept as "0", so that it stays
// empty instead of coming back with the defaults.
bool WriteQuickAccessCommands(ProfileStore& store, std::span<const int> commands);

}  // namespace shell
