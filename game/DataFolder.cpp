/*
 * Finds the folder that holds the game's assets and shaders and makes it the process's working
 * folder, so that relative paths such as "assets/final.mp3" resolve. enterDataFolder asks the
 * system for the executable's path and the current folder, and findDataFolder tests the candidates
 * derived from them. Failure at a required step ends in an Exception.
 */
#include "game/DataFolder.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/Exception.h"

namespace QEL {

namespace fs = std::filesystem;

namespace {

const char* const ModuleLabel = "QELGame (DataFolder)";

bool holdsData(const fs::path& folder)
{
    std::error_code unreadable;
    // With an error_code these calls return false instead of throwing, so an unreadable candidate
    // is passed over like an absent one.
    return fs::is_directory(folder / "assets", unreadable) && fs::is_directory(folder / "shaders", unreadable);
}

std::string listed(const std::vector<fs::path>& folders)
{
    std::string text;
    for (const fs::path& folder : folders)
        text += (text.empty() ? "" : ", ") + folder.string();
    return text;
}

fs::path runningExecutable()
{
    std::error_code failure;
    // Linux exposes the running program as this symbolic link.
    fs::path executable = fs::read_symlink("/proc/self/exe", failure);
    if (failure)
        throw Exception(ModuleLabel, "Data folder not found",
                        "The program's own path is unknown: " + failure.message());
    return executable;
}

}  // namespace

std::vector<fs::path> dataFolderCandidates(const fs::path& executable, const fs::path& workingFolder)
{
    const fs::path beside = executable.parent_path();
    // Normalising works on the text alone, without the disk: "/opt/bin/../data" becomes
    // "/opt/data". The duplicate check below compares paths as text too, so it needs this form.
    std::vector<fs::path> candidates{beside, (beside / QEL_DATA_FOLDER_FROM_EXECUTABLE).lexically_normal()};
    // Started from the executable's own folder: tried once, and named once if it fails. An
    // unknown working folder (one removed meanwhile) is empty and left out.
    if (!workingFolder.empty() && std::find(candidates.begin(), candidates.end(), workingFolder) == candidates.end())
        candidates.push_back(workingFolder);
    return candidates;
}

fs::path findDataFolder(const fs::path& executable, const fs::path& workingFolder)
{
    const std::vector<fs::path> candidates = dataFolderCandidates(executable, workingFolder);
    // The order is the priority: the executable's own folder wins over the working folder when
    // both hold data.
    for (const fs::path& folder : candidates)
        if (holdsData(folder))
            return folder;
    throw Exception(ModuleLabel, "Data folder not found",
                    "No folder with assets/ and shaders/ among: " + listed(candidates));
}

void enterDataFolder()
{
    std::error_code failure;
    // An error here is deliberately not checked: the path is then empty and the candidate list
    // skips it. The next call sets failure afresh.
    const fs::path folder = findDataFolder(runningExecutable(), fs::current_path(failure));
    fs::current_path(folder, failure);
    if (failure)
        throw Exception(ModuleLabel, "Data folder not usable", folder.string() + ": " + failure.message());
}

}  // namespace QEL
