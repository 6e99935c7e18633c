// Where the game's data lives: the folder that holds "assets/" and "shaders/". In a build
// tree it stands beside the executable; an installed game keeps it in share/qelgame of its
// prefix, found from the executable's own place so that a moved prefix still works; and a
// game copied anywhere still plays when started from a folder that holds its data. The
// game makes it the current folder at start, so every file keeps its plain relative name
// ("assets/...", "shaders/...") wherever the player started the game from.
#pragma once

#include <filesystem>
#include <vector>

namespace QEL {

// The folders that may hold the data of the executable at the given path, in the order
// they are tried: beside it, its prefix's share/qelgame, then the working folder (if known).
std::vector<std::filesystem::path> dataFolderCandidates(const std::filesystem::path& executable,
                                                        const std::filesystem::path& workingFolder);

// The first candidate that holds both "assets/" and "shaders/". Throws an Exception that
// names every folder tried when none does.
std::filesystem::path findDataFolder(const std::filesystem::path& executable,
                                     const std::filesystem::path& workingFolder);

// Makes the data folder of the running program the current folder.
void enterDataFolder();

}  // namespace QEL
