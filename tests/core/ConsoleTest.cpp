/*
 * Checks the text console and the debug log through what they record, without opening a real
 * window. Console keeps its own text from construction on; a window comes from a factory shared by
 * all consoles and is handed the text when shown and after each print. Fake windows write to a log
 * that outlives them, so calls made during destruction can still be counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Console.h"
#include "core/DebugLog.h"
#include "tests/core/FakeConsoleWindow.h"

namespace QEL {
namespace {

TEST(Console, StartsWithTheBannerAndAppendsEachLineWithDashAndCrLf)
{
    Console console;
    EXPECT_EQ(console.text(), " *** Qelwyn Engine 1.5 ***\r\n\r\n");
    console.print("first");
    console.print("");
    EXPECT_EQ(console.text(), " *** Qelwyn Engine 1.5 ***\r\n\r\n - first\r\n - \r\n");
}

// With no factory set, waiting must return at once, or a run without windows would hang here.
TEST(Console, WithoutAWindowFactoryNothingIsShownAndWaitingReturns)
{
    Console console;
    console.show();
    console.runUntilClosed();
    EXPECT_FALSE(console.isShown());
}

TEST(Console, WindowShowsTheWholeTextAndFollowsEveryPrint)
{
    test::FakeConsoleWindows windows;
    Console console;
    console.print("before");
    console.show();
    // The second call finds the window already open and must not show it again.
    console.show();
    EXPECT_EQ(windows.log->shows, 1);
    EXPECT_EQ(windows.log->text, console.text());
    console.print("after");
    EXPECT_EQ(windows.log->text, console.text());
    console.runUntilClosed();
    EXPECT_EQ(windows.log->runs, 1);
}

TEST(Console, EachOpenConsoleOpensOneWindowWidthFurtherRight)
{
    auto first = std::make_shared<test::ConsoleWindowLog>();
    auto second = std::make_shared<test::ConsoleWindowLog>();
    auto nextLog = first;
    // The factory captures nextLog by reference, so changing that variable between the two calls
    // to show gives each window its own log.
    Console::setWindowFactory([&] { return std::make_unique<test::FakeConsoleWindow>(nextLog); });
    {
        Console a;
        Console b;
        a.show();
        nextLog = second;
        b.show();
        EXPECT_EQ(Console::openCount(), 2);
        EXPECT_EQ(first->x, 0);
        EXPECT_EQ(second->x, 400);
        EXPECT_EQ(second->y, 0);
        a.hide();
        EXPECT_FALSE(a.isShown());
        EXPECT_EQ(Console::openCount(), 1);
    }
    EXPECT_EQ(Console::openCount(), 0) << "destroying a console closes its window";
    // One hide comes from a.hide() and one from the destructor of b; destroying a, already hidden,
    // adds none.
    EXPECT_EQ(first->hides + second->hides, 2);
    // The factory refers to a local variable and would outlive it if left installed.
    Console::setWindowFactory({});
}

TEST(DebugLog, WritesTheFormattedTextToStandardError)
{
    testing::internal::CaptureStderr();
    debugLog(" - Entered\n");
    debugLog("%s=%d", "level", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), " - Entered\nlevel=3");
}

// Of 5000 characters the first 1023 are written and the rest are dropped.
TEST(DebugLog, CutsTextsLongerThanItsBuffer)
{
    const std::string longText(5000, 'x');
    testing::internal::CaptureStderr();
    debugLog("%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(1023, 'x'));
}

}  // namespace
}  // namespace QEL
