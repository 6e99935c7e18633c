#pragma once
// The options dialog's choices kept between runs, in $XDG_CONFIG_HOME/qelgame/options.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset): resolution, lighting, specular, glow,
// the five keys, sound driver and hardware sound, one "name=value" line each.

#include "game/GameSettings.h"

#include <filesystem>
#include <optional>

namespace QEL {

// Only absolute folders count: a relative one would put the file wherever the game runs,
// and the game runs in its data folder. Nothing when there is no config folder.
std::optional<std::filesystem::path> optionsFilePath();

// The start-up values with the saved choices over them. Nothing when the file is missing
// (the first run, silently), unreadable or corrupt (one line on standard error says why).
std::optional<GameSettings> loadOptions(const std::filesystem::path& file);

// Writes a new file beside the old one, flushes it to the disk and renames it over the
// old one, so that whenever the game stops, the file is the old one or the new one, whole.
// A file that cannot be written costs one line on standard error, nothing more: false.
bool saveOptions(const std::filesystem::path& file, const GameSettings& settings);

// The options file of the user who runs the game, as the options dialog uses it: read once,
// written on "Play". Without a config folder nothing is read or written, and one line on
// standard error says so.
class KeptOptions {
public:
    KeptOptions();

    // The choices of an earlier "Play"; null when there are none.
    const GameSettings* remembered() const;
    void keep(const GameSettings& settings) const;

private:
    std::optional<std::filesystem::path> file;
    std::optional<GameSettings> choices;
};

}  // namespace QEL
