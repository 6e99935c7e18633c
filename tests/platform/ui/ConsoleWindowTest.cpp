/*
 * Drives the GTK console window as a user would and checks its text, layout and waiting. Showing a
 * report blocks until OK is pressed, so the tests queue steps in a GtkScript that run during that
 * wait. Some tests use the shared console and others make their own, and the window is found again
 * by its title.
 */
#include "platform/ui/ConsoleWindowGtk.h"

#include "core/Exception.h"
#include "tests/platform/ui/GtkTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace QEL {
namespace {

using test::GtkScript;

class ConsoleWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ui::installConsoleWindow(); }
    // The shared console outlives a test, so it is hidden here.
    void TearDown() override { Console::instance().hide(); }

    static GtkWidget* consoleWindow() { return test::findToplevel(Console::title); }

    static std::string shownText(GtkWidget* window)
    {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(test::findOfType(window, GTK_TYPE_TEXT_VIEW)));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        std::string result = text;
        // GTK returns a newly allocated copy that the caller must free.
        g_free(text);
        return result;
    }

    static void pressOk(GtkWidget* window)
    {
        gtk_button_clicked(GTK_BUTTON(test::findOfType(window, GTK_TYPE_BUTTON)));
    }
};

TEST_F(ConsoleWindowTest, ShowsReportsOneAfterAnotherAndWaitsForOk)
{
    const Exception first("QELGame (Game)", "Entity not found", "first report");
    const Exception second("QEL CORE (InputFile)", "File not opened: level.qel3d", "second report");
    bool waiting = true;

    GtkScript firstWait;
    firstWait
        .then([] {
            GtkWidget* window = consoleWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(shownText(window), Console::instance().text());
            // Closing must not end the wait: the next step expects the window to exist and waiting
            // to be true still.
            gtk_window_close(GTK_WINDOW(window));  // the close box
        })
        .then([&] {
            EXPECT_TRUE(waiting) << "the close box ended the wait";
            ASSERT_NE(consoleWindow(), nullptr);
            pressOk(consoleWindow());
        });
    // The script has to start before display(), which returns only once a step has pressed OK.
    firstWait.start();
    first.display();
    waiting = false;

    GtkScript secondWait;
    secondWait.then([&] {
        GtkWidget* window = consoleWindow();
        ASSERT_NE(window, nullptr);
        const std::string text = shownText(window);
        EXPECT_EQ(text, Console::instance().text());
        EXPECT_NE(text.find(" - ***"), std::string::npos);
        // The second report is added below the first, so the text is not cleared between waits.
        EXPECT_LT(text.find("first report"), text.find("second report"));
        EXPECT_NE(text.find(" - EXCEPTION\r\n -   Module:       QEL CORE (InputFile)\r\n"), std::string::npos);
        test::saveScreenshot(window, "console");
        pressOk(window);
    });
    secondWait.start();
    second.display();
}

TEST_F(ConsoleWindowTest, ShowsBytesThatAreNotUtf8AsLatin1)
{
    Console console;
    console.show();
    // The length is given because the text holds a zero byte, which would otherwise end it early.
    console.print(std::string("entity 'Gr\xFCn' in caf\xC3\xA9 ends in \xC3 and \0.", 39));
    test::settle();
    GtkWidget* window = consoleWindow();
    ASSERT_NE(window, nullptr);
    // The valid pair C3 A9 stays one character, the stray bytes FC and C3 are each read as
    // Latin-1, and the zero byte becomes the replacement character.
    EXPECT_EQ(shownText(window),
              std::string(Console::banner) + " - entity 'Gr\u00FCn' in caf\u00E9 ends in \u00C3 and \uFFFD.\r\n");
    // TearDown hides only the shared console, not this local one.
    console.hide();
}

TEST_F(ConsoleWindowTest, QuitSignalEndsTheWaitLikeOk)
{
    const Exception report("QELGame (Game)", "Entity not found", "a report");
    GtkScript wait;
    wait.then([] { std::raise(SIGTERM); });
    wait.start();
    report.display();  // a signal that is not caught here ends the test program
    // std::signal returns the previous handler, so this shows that the wait put the default one
    // back.
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL);
}

TEST_F(ConsoleWindowTest, LaysOutTextAboveACentredOkButtonAndOpensSideBySide)
{
    Console left;
    Console right;
    left.show();
    right.show();
    test::settle();

    std::set<int> xs;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        // Toplevels that are hidden or have another title are passed over.
        if (!gtk_widget_get_visible(GTK_WIDGET(window)) ||
            gtk_window_get_title(window) != std::string(Console::title)) {
            continue;
        }
        int x = 0, y = 0;
        gtk_window_get_position(window, &x, &y);
        xs.insert(x);
        EXPECT_EQ(y, 0);

        GtkAllocation client, button, text;
        gtk_widget_get_allocation(GTK_WIDGET(window), &client);
        gtk_widget_get_allocation(test::findOfType(GTK_WIDGET(window), GTK_TYPE_BUTTON), &button);
        gtk_widget_get_allocation(test::findOfType(GTK_WIDGET(window), GTK_TYPE_SCROLLED_WINDOW), &text);
        EXPECT_EQ(client.width, Console::windowWidth);
        EXPECT_EQ(client.height, Console::windowHeight);
        EXPECT_EQ(button.width, 52);
        EXPECT_EQ(button.height, 26);
        // Half of the button's width of 52 is 26, which centres it.
        EXPECT_EQ(button.x, client.width / 2 - 26);
        EXPECT_EQ(button.y, client.height - 26);
        EXPECT_EQ(text.width, client.width);
        EXPECT_EQ(text.height, client.height - 26);
    }
    // Frees the list alone; the windows in it are not owned here.
    g_list_free(toplevels);
    // Two distinct left edges, one window width apart, show that both consoles were found and do
    // not overlap.
    EXPECT_EQ(xs, (std::set<int>{0, Console::windowWidth}));
}

}  // namespace
}  // namespace QEL
