/*
 * Checks the report an exception makes of its texts and the places it goes to. The report is a
 * list of lines, which writeReport prints to the process-wide console and display also shows in a
 * window, waiting for it to close. When no window can be opened, display copies the report to
 * standard error. The console is shared by all tests in the process, so its text is compared only
 * from the point where an action began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Exception.h"
#include "tests/core/FakeConsoleWindow.h"

namespace QEL {
namespace {

const std::string stars(43, '*');

// What the process-wide console gained while `action` ran.
template <typename Action>
std::string printedBy(Action action)
{
    // The console's text only grows, so its size beforehand marks where the new part starts.
    const std::size_t before = Console::instance().text().size();
    action();
    return Console::instance().text().substr(before);
}

struct ReportCase {
    Exception exception;
    std::vector<std::string> lines;
};

// The row of stars and the kind are there in every case; an empty module, error or description
// drops its line, and the others keep their order.
TEST(Exception, ReportListsOnlyTheTextsThatAreSet)
{
    const ReportCase cases[] = {
        {Exception(), {stars, "EXCEPTION"}},
        {Exception("QELGame (Game)", "Entity not found", "No entity named 'ghost'"),
         {stars, "EXCEPTION", "  Module:       QELGame (Game)", "  Error:       Entity not found",
          "  description: No entity named 'ghost'"}},
        {Exception("", "Bad", "Why"), {stars, "EXCEPTION", "  Error:       Bad", "  description: Why"}},
        {Exception("M", "", "Why"), {stars, "EXCEPTION", "  Module:       M", "  description: Why"}},
        {Exception("M", "Bad", ""), {stars, "EXCEPTION", "  Module:       M", "  Error:       Bad"}},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(c.exception.reportLines(), c.lines) << c.exception.module << "/" << c.exception.error;
}

TEST(Exception, CopiesKeepAllFourTexts)
{
    Exception original("QEL CORE (File)", "File already opened", "a.txt");
    Exception copy = original;
    EXPECT_EQ(copy.module, "QEL CORE (File)");
    EXPECT_EQ(copy.kind, "EXCEPTION");
    EXPECT_EQ(copy.error, "File already opened");
    EXPECT_EQ(copy.description, "a.txt");
}

TEST(Exception, ReportsFollowEachOtherInTheConsoleText)
{
    const std::string printed = printedBy([] {
        Exception("QELGame (Game)", "Entity not found", "'x'").writeReport();
        Exception().writeReport();
    });
    // Each report line passes through the console's print, which adds the dash in front and CR LF
    // at the end. No line separates two reports except the stars of the second.
    EXPECT_EQ(printed, " - " + stars + "\r\n - EXCEPTION\r\n - " + "  Module:       QELGame (Game)\r\n" +
                           " -   Error:       Entity not found\r\n - " + "  description: 'x'\r\n - " + stars +
                           "\r\n - EXCEPTION\r\n");
}

// The helper object removes its factory and hides the shared console at the end, which leaves the
// next test without a window.
TEST(Exception, DisplayShowsTheConsoleAndWaitsForOk)
{
    test::FakeConsoleWindows windows;
    Exception("M", "E", "D").display();
    EXPECT_EQ(windows.log->shows, 1);
    EXPECT_EQ(windows.log->runs, 1);
    EXPECT_EQ(windows.log->text, Console::instance().text());
}

TEST(Exception, DisplayWithoutAWindowAlsoWritesTheReportToStandardError)
{
    testing::internal::CaptureStderr();
    const std::string printed = printedBy([] { Exception("M", "E", "").display(); });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, " - " + stars + "\r\n - EXCEPTION\r\n -   Module:       M\r\n -   Error:       E\r\n");
    // Standard error gets the same lines with a plain newline, while the console text keeps CR LF.
    EXPECT_EQ(errors, " - " + stars + "\n - EXCEPTION\n -   Module:       M\n -   Error:       E\n");
}

// EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run. The
// expected text is a regular expression matched against standard error, hence the escaped
// parentheses, and it gets there only because no window factory is installed.
TEST(FatalErrorDeathTest, ReportsAndEndsTheProcessWithCodeZero)
{
    EXPECT_EXIT(FatalError("QEL Renderer D3D9 (Device)", "Window", "Cannot create"), testing::ExitedWithCode(0),
                "FATAL ERROR\n -   Module:       QEL Renderer D3D9 \\(Device\\)");
}

}  // namespace
}  // namespace QEL
