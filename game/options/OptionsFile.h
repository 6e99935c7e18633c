#pragma once
// The options dialog's choices kept between runs, in $XDG_CONFIG_HOME/qelgame/options.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset): resolution, lighting, specular, glow,
// the five keys, sound driver and hardware sound, one "name=value" line each.

#include "game/GameSettings.h"

#include <filesystem>
#include <optional>

namespace QEL {

std::filesystem::path optionsFilePath();

// The start-up values with the saved choices over them. Nothing when the file is missing,
// unreadable or corrupt; one line on standard error then says why.
std::optional<GameSettings> loadOptions(const std::filesystem::path& file);

// Writes a new file beside the old one and renames it over it, so the old file stays
// whole until the new one is. A file that cannot be written costs one line on standard
// error, nothing more: false.
bool saveOptions(const std::filesystem::path& file, const GameSettings& settings);

} // namespace QEL
