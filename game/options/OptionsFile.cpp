/*
 * Keeps the dialog's choices between runs in a small text file of name=value lines. Loading parses
 * the lines into Entries, checks the values one by one and builds settings from them; the first
 * Problem thrown rejects the whole file, so half-read choices do not reach the dialog. Saving
 * writes a temporary file beside the real one and renames it over the old. KeptOptions ties both
 * to one path found at construction, and a failed load or save ends in a warning on stderr.
 */
#include "game/options/OptionsFile.h"

#include "game/options/KeyList.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace QEL {

namespace {

namespace fs = std::filesystem;

constexpr const char* header = "# qelgame: the options dialog's last choices\n";
constexpr int largestSide = 65535;

// Thrown by the parsing functions and caught in loadOptions; it is not a std::exception, so code
// calling them from elsewhere must catch it by this type.
struct Problem {
    std::string what;
};

// One line of the options file: "name=value".
using Entries = std::map<std::string, std::string>;

// Reading and writing share the table of these, so a new row is saved and required alike; files
// written before it then lack the entry and are rejected whole.
struct KeyField {
    const char* name;
    std::int32_t GameSettings::*key;
};

constexpr KeyField keyFields[] = {
    {"jumpKey", &GameSettings::jumpKey}, {"leftKey", &GameSettings::leftKey},   {"upKey", &GameSettings::upKey},
    {"downKey", &GameSettings::downKey}, {"rightKey", &GameSettings::rightKey},
};

struct SwitchField {
    const char* name;
    bool GameSettings::*value;
};

constexpr SwitchField switchFields[] = {
    {"pixelLighting", &GameSettings::pixelLighting},
    {"specular", &GameSettings::specular},
    {"glow", &GameSettings::glow},
    {"hardwareSound", &GameSettings::hardwareSound},
};

void warn(const std::string& line)
{
    std::fprintf(stderr, "qelgame: %s\n", line.c_str());
}

const std::string& entry(const Entries& entries, const std::string& name)
{
    const auto found = entries.find(name);
    if (found == entries.end()) {
        throw Problem{"\"" + name + "\" is missing"};
    }
    return found->second;
}

bool readSwitch(const Entries& entries, const std::string& name)
{
    const std::string& value = entry(entries, name);
    if (value != "true" && value != "false") {
        throw Problem{"\"" + name + "\" is neither true nor false"};
    }
    return value == "true";
}

std::int32_t readSide(const Entries& entries, const std::string& name)
{
    const std::string& value = entry(entries, name);
    std::size_t used = 0;
    int side = 0;
    try {
        side = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be the number: "800x" stops after 3 of 4 characters and is refused, as
    // are 0, 65536 and text that stoi throws on.
    if (used == 0 || used != value.size() || side <= 0 || side > largestSide) {
        throw Problem{"\"" + name + "\" is no screen size"};
    }
    return side;
}

std::int32_t readKey(const Entries& entries, const std::string& name)
{
    const int item = keyItemNamed(entry(entries, name));
    if (item < 0) {
        throw Problem{"\"" + name + "\" names no key of the dialog"};
    }
    return keyCodeOfItem(item);
}

Entries readEntries(std::istream& in)
{
    Entries entries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            throw Problem{"line " + std::to_string(number) + " is not \"name=value\""};
        }
        // Splits at the first equals sign, so a driver name may contain others; a name given twice
        // keeps its last value.
        entries[line.substr(0, equals)] = line.substr(equals + 1);
    }
    // The end of the file also stops getline, but it does not set bad; a real read error does.
    if (in.bad()) {
        throw Problem{"it could not be read"};
    }
    return entries;
}

GameSettings choicesFrom(const Entries& entries)
{
    GameSettings settings = GameSettings::startUpValues();
    settings.width = readSide(entries, "width");
    settings.height = readSide(entries, "height");
    for (const SwitchField& field : switchFields) {
        settings.*field.value = readSwitch(entries, field.name);
    }
    for (const KeyField& field : keyFields) {
        settings.*field.key = readKey(entries, field.name);
    }
    settings.soundDriver = entry(entries, "soundDriver");
    return settings;
}

std::string keyName(std::int32_t code)
{
    const int item = keyItemOfCode(code);
    // A code outside the list is written as "Space", a name readKey accepts.
    return keyListItems().at(item < 0 ? keyItemSpace : item);
}

std::string fileText(const GameSettings& settings)
{
    std::string text = header;
    const auto add = [&text](const std::string& name, const std::string& value) { text += name + "=" + value + "\n"; };
    add("width", std::to_string(settings.width));
    add("height", std::to_string(settings.height));
    for (const SwitchField& field : switchFields) {
        add(field.name, settings.*field.value ? "true" : "false");
    }
    for (const KeyField& field : keyFields) {
        add(field.name, keyName(settings.*field.key));
    }
    add("soundDriver", settings.soundDriver);
    return text;
}

// The variable's value; empty when it is unset.
fs::path variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

// The whole text written and flushed to the disk before the file is closed, so that a
// rename after it never shows a file whose blocks were not written yet.
bool writeToDisk(const fs::path& file, const std::string& text)
{
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done; a signal's
        // interruption is retried, another failure leaves done short and the result false.
        const ssize_t wrote = ::write(descriptor, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    const bool synced = done == text.size() && ::fsync(descriptor) == 0;
    // close stands first so that the descriptor is released even after a failed write or sync.
    return ::close(descriptor) == 0 && synced;
}

}  // namespace

std::optional<fs::path> optionsFilePath()
{
    const fs::path configHome = variable("XDG_CONFIG_HOME");
    // An unset or relative variable is passed over: an empty path is not absolute, so HOME is
    // tried next.
    if (configHome.is_absolute()) {
        return configHome / "qelgame" / "options.ini";
    }
    const fs::path home = variable("HOME");
    if (home.is_absolute()) {
        return home / ".config" / "qelgame" / "options.ini";
    }
    return std::nullopt;
}

std::optional<GameSettings> loadOptions(const fs::path& file)
{
    std::error_code error;
    // A missing file is an ordinary first run and gives no warning; when the check itself fails,
    // opening the file below decides.
    if (!fs::exists(file, error) && !error) {
        return std::nullopt;
    }
    std::ifstream in(file);
    if (!in) {
        warn("cannot read the saved options in " + file.string() +
             "; the options dialog starts with its first-run choices");
        return std::nullopt;
    }
    try {
        return choicesFrom(readEntries(in));
    } catch (const Problem& problem) {
        warn("the saved options in " + file.string() + " are ignored (" + problem.what +
             "); the options dialog starts with its first-run choices");
        return std::nullopt;
    }
}

bool saveOptions(const fs::path& file, const GameSettings& settings)
{
    // In the same folder, so the rename stays within one file system and replaces the old file in
    // one step; the process id keeps two running games from sharing a temporary file.
    const fs::path temporary = file.string() + ".new-" + std::to_string(getpid());
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    bool written = writeToDisk(temporary, fileText(settings));
    if (written) {
        fs::rename(temporary, file, error);
        written = !error;
    }
    if (!written) {
        fs::remove(temporary, error);
        warn("the options could not be saved in " + file.string());
    }
    return written;
}

KeptOptions::KeptOptions() : file(optionsFilePath())
{
    if (!file) {
        warn("neither XDG_CONFIG_HOME nor HOME names an absolute folder, so the options dialog's choices are not kept");
        return;
    }
    choices = loadOptions(*file);
}

const GameSettings* KeptOptions::remembered() const
{
    // Points into this object, so it is good for as long as the KeptOptions lives.
    return choices ? &*choices : nullptr;
}

void KeptOptions::keep(const GameSettings& settings) const
{
    // Without a path nothing is saved, and the constructor has already warned; choices stays as it
    // was loaded.
    if (file) {
        saveOptions(*file, settings);
    }
}

}  // namespace QEL
