/*
 * Checks reading a whole file at once with File and piece by piece with InputFile, using real
 * files in a temporary folder. Each test writes its input through the fixture and then opens it by
 * path. A file that cannot be opened gives false, whereas misuse, such as opening twice or reading
 * too far, throws an Exception whose texts are checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/Exception.h"
#include "core/File.h"

namespace QEL {
namespace {

namespace fs = std::filesystem;

class FileTest : public testing::Test {
protected:
    // The process id keeps test programs running at the same time from deleting each other's
    // files.
    fs::path folder = fs::temp_directory_path() / ("qel_file_test_" + std::to_string(getpid()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before a test opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

// Runs `action`, which must throw an Exception, and returns it.
template <typename Action>
Exception thrownBy(Action action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e;
    }
    // Without a throw the failure is recorded and an empty exception returned, so the caller's
    // checks still run.
    ADD_FAILURE() << "no Exception thrown";
    return {};
}

TEST_F(FileTest, LoadKeepsTheBytesFollowedByAZero)
{
    File file;
    // The length 4 is given because the zero inside the text would otherwise end it after "ab".
    ASSERT_TRUE(file.load(write("text.sh", std::string("ab\0c", 4))));
    ASSERT_EQ(file.size(), 4);
    // Five bytes are compared: the four of the file and the zero that follows them, which size()
    // does not count.
    EXPECT_EQ(std::memcmp(file.data(), "ab\0c\0", 5), 0);
}

TEST_F(FileTest, EmptyFileGivesSizeZeroAndOneZeroByte)
{
    File file;
    ASSERT_TRUE(file.load(write("empty", "")));
    EXPECT_EQ(file.size(), 0);
    ASSERT_NE(file.data(), nullptr);
    EXPECT_EQ(file.data()[0], 0);
}

TEST_F(FileTest, MissingFilesAndFoldersAreNotLoaded)
{
    for (const fs::path& path : {folder / "missing", folder}) {
        File file;
        EXPECT_FALSE(file.load(path.string())) << path;
        EXPECT_EQ(file.data(), nullptr);
    }
}

TEST_F(FileTest, SecondLoadThrowsWithThePath)
{
    File file;
    const std::string path = write("a", "1");
    ASSERT_TRUE(file.load(path));
    Exception e = thrownBy([&] { file.load(path); });
    EXPECT_EQ(e.module, "QEL CORE (File)");
    EXPECT_EQ(e.error, "File already opened");
    EXPECT_EQ(e.description, path);
}

TEST_F(FileTest, InputFileReadsSequentially)
{
    InputFile input;
    ASSERT_TRUE(input.open(write("scene", std::string("F3DF\xa0\0\0\0", 8))));
    char magic[4];
    EXPECT_EQ(input.read(magic, 4), 4);
    EXPECT_EQ(std::string(magic, 4), "F3DF");
    EXPECT_EQ(input.read(magic, 0), 0);
    EXPECT_EQ(input.position(), 4);
    // The bytes a0 00 00 00 are read with the lowest first, giving 160.
    EXPECT_EQ(input.read<std::int32_t>(), 160);
    EXPECT_EQ(input.position(), 8);
}

TEST_F(FileTest, ReadingBeyondTheFileThrowsAndCopiesNothing)
{
    InputFile input;
    const std::string path = write("short", "abc");
    ASSERT_TRUE(input.open(path));
    char one;
    input.read(&one, 1);
    // After one byte, two of the three remain, so 3 is one too many. A negative count must be
    // refused as well, and INT32_MAX would overflow if it were added to the position before
    // comparing.
    for (std::int32_t count : {3, -1, INT32_MAX}) {
        char buffer[4] = {'-', '-', '-', '-'};
        Exception e = thrownBy([&] { input.read(buffer, count); });
        EXPECT_EQ(e.module, "QEL CORE (InputFile)");
        EXPECT_EQ(e.error, "Read past end of file");
        EXPECT_NE(e.description.find(path), std::string::npos);
        EXPECT_EQ(std::string(buffer, 4), "----") << count;
        // A failed read leaves the position alone, which is why the two remaining bytes can be
        // read afterwards.
        EXPECT_EQ(input.position(), 1);
    }
    char rest[2];
    EXPECT_EQ(input.read(rest, 2), 2) << "the last bytes are still readable";
}

TEST_F(FileTest, ReadingAFileThatDidNotOpenNamesItsPath)
{
    InputFile input;
    const std::string path = (folder / "level_act9.qel3d").string();
    EXPECT_FALSE(input.open(path));
    EXPECT_FALSE(input.isOpen());
    char byte;
    // Even a read of 0 bytes throws on a file that is not open, although it is allowed on an open
    // one.
    Exception e = thrownBy([&] { input.read(&byte, 0); });
    EXPECT_EQ(e.module, "QEL CORE (InputFile)");
    EXPECT_EQ(e.error, "File not opened: " + path);
    EXPECT_EQ(e.description, "Cannot Read a closed file");
}

TEST_F(FileTest, OpeningTwiceThrows)
{
    InputFile input;
    const std::string path = write("a", "1");
    ASSERT_TRUE(input.open(path));
    Exception e = thrownBy([&] { input.open(path); });
    EXPECT_EQ(e.module, "QEL CORE (InputFile)");
    EXPECT_EQ(e.error, "File already opened");
    EXPECT_EQ(e.description, "Cannot reOpen a file");
}

}  // namespace
}  // namespace QEL
