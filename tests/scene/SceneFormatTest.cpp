// The quote rule that the reader and the writer of scene files share.
#include <gtest/gtest.h>

#include "scene/SceneFormat.h"

using namespace QEL;

TEST(SceneFormat, ProtectQuotesOnlyWrapsLeadingQuotes)
{
    EXPECT_EQ(SceneFormat::protectQuotes("plain"), "plain");
    EXPECT_EQ(SceneFormat::protectQuotes("in \"middle\""), "in \"middle\"");
    EXPECT_EQ(SceneFormat::protectQuotes("\""), "\"\"\"");
    EXPECT_EQ(SceneFormat::protectQuotes(""), "");
}

TEST(SceneFormat, WhatTheWriterProtectsTheReaderGivesBack)
{
    for (const std::string text : {"plain", "\"quoted\" start", "\"", "\"\"", "", "end\""})
        EXPECT_EQ(SceneFormat::withoutQuotes(SceneFormat::protectQuotes(text)), text) << text;
}
