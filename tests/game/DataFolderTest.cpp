// The data folder found from the executable's place or the working folder, in small folder
// trees made for each case.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "game/DataFolder.h"

namespace QEL::test {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { freshTree(); }
    void TearDown() override { fs::remove_all(root); }

    // An installed prefix with nothing but its bin folder, and an empty working folder.
    void freshTree()
    {
        root = fs::temp_directory_path() / ("qel-data-folder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prefix/bin");
        fs::create_directories(working());
    }
    void makeFolders(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
            fs::create_directories(root / folder);
    }

    fs::path executable() const { return root / "prefix/bin/qelgame"; }
    fs::path working() const { return root / "elsewhere"; }

    fs::path root;
};

TEST_F(DataFolderTest, TakesTheFirstFolderThatHoldsAssetsAndShaders)
{
    const struct {
        std::vector<std::string> folders;
        std::string expected;  // under the test's root
    } cases[] = {
        {{"prefix/share/qelgame/assets", "prefix/share/qelgame/shaders"}, "prefix/share/qelgame"},
        {{"prefix/bin/assets", "prefix/bin/shaders", "prefix/share/qelgame/assets", "prefix/share/qelgame/shaders"},
         "prefix/bin"},
        {{"prefix/bin/assets", "prefix/share/qelgame/assets", "prefix/share/qelgame/shaders"}, "prefix/share/qelgame"},
        // The working folder comes last: the game's own data wins over whatever folder it runs in.
        {{"elsewhere/assets", "elsewhere/shaders"}, "elsewhere"},
        {{"elsewhere/assets", "elsewhere/shaders", "prefix/share/qelgame/assets", "prefix/share/qelgame/shaders"},
         "prefix/share/qelgame"},
        {{"elsewhere/assets", "elsewhere/shaders", "prefix/bin/assets"}, "elsewhere"},
    };
    for (const auto& c : cases) {
        freshTree();
        makeFolders(c.folders);
        EXPECT_EQ(findDataFolder(executable(), working()), root / c.expected) << c.expected;
    }
}

TEST_F(DataFolderTest, ReportsEveryFolderTriedWhenNoneHoldsTheData)
{
    makeFolders({"prefix/bin/shaders", "prefix/share/qelgame/assets", "elsewhere/assets"});
    const struct {
        fs::path working;
        std::vector<fs::path> named;
    } cases[] = {
        {working(), {root / "prefix/bin", root / "prefix/share/qelgame", working()}},
        {root / "prefix/bin", {root / "prefix/bin", root / "prefix/share/qelgame"}},  // named once
        {fs::path(), {root / "prefix/bin", root / "prefix/share/qelgame"}},           // the working folder is gone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working);
        try {
            findDataFolder(executable(), c.working);
            FAIL() << "no data folder, yet one was found";
        } catch (const Exception& error) {
            EXPECT_EQ(error.module, "QELGame (DataFolder)");
            EXPECT_EQ(error.error, "Data folder not found");
            std::string listed;
            for (const fs::path& folder : c.named)
                listed += (listed.empty() ? "" : ", ") + folder.string();
            EXPECT_EQ(error.description, "No folder with assets/ and shaders/ among: " + listed);
        }
    }
}

}  // namespace
}  // namespace QEL::test
