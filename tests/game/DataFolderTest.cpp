// The data folder found from the executable's place, in small folder trees made for each case.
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

    // An installed prefix with nothing but its bin folder.
    void freshTree() {
        root = fs::temp_directory_path() / ("qel-data-folder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prefix/bin");
    }
    void makeFolders(const std::vector<std::string>& folders) {
        for (const std::string& folder : folders) fs::create_directories(root / "prefix" / folder);
    }

    fs::path executable() const { return root / "prefix/bin/qelgame"; }

    fs::path root;
};

TEST_F(DataFolderTest, TakesTheFirstFolderThatHoldsAssetsAndShaders) {
    const struct {
        std::vector<std::string> folders;
        std::string expected;  // under the prefix
    } cases[] = {
        {{"share/qelgame/assets", "share/qelgame/shaders"}, "share/qelgame"},
        {{"bin/assets", "bin/shaders", "share/qelgame/assets", "share/qelgame/shaders"}, "bin"},
        {{"bin/assets", "share/qelgame/assets", "share/qelgame/shaders"}, "share/qelgame"},
    };
    for (const auto& c : cases) {
        freshTree();
        makeFolders(c.folders);
        EXPECT_EQ(findDataFolder(executable()), root / "prefix" / c.expected) << c.expected;
    }
}

TEST_F(DataFolderTest, ReportsEveryFolderTriedWhenNoneHoldsTheData) {
    makeFolders({"bin/shaders", "share/qelgame/assets"});
    try {
        findDataFolder(executable());
        FAIL() << "no data folder, yet one was found";
    } catch (const Exception& error) {
        EXPECT_EQ(error.module, "QELGame (DataFolder)");
        EXPECT_EQ(error.error, "Data folder not found");
        EXPECT_NE(error.description.find((root / "prefix/bin").string()), std::string::npos) << error.description;
        EXPECT_NE(error.description.find((root / "prefix/share/qelgame").string()), std::string::npos)
            << error.description;
    }
}

}  // namespace
}  // namespace QEL::test
