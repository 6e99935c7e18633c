/*
 * Forwards the console's operations to the page's qelPage object through small JavaScript bridges.
 * show sets the shown flag and hide clears it; without it, setting the text, waiting and hiding
 * leave the page alone. Waiting for "Ok" is a polling loop, not a callback, so runUntilClosed
 * returns only once the page stops waiting.
 */
#include "platform/ui/web/ConsoleWindowWeb.h"

#include "platform/ui/Windows.h"

#include <emscripten.h>

namespace QEL::ui {

namespace {

constexpr int pollMilliseconds = 50;

// clang-format off
EM_JS(void, pageShowConsole, (const char* title, const char* text), {
    qelPage.showConsole(UTF8ToString(title), UTF8ToString(text));
});
EM_JS(void, pageSetConsoleText, (const char* text), { qelPage.setConsoleText(UTF8ToString(text)); });
EM_JS(void, pageAwaitConsoleOk, (), { qelPage.awaitConsoleOk(); });
EM_JS(int, pageConsoleWaiting, (), { return qelPage.consoleWaiting() ? 1 : 0; });
EM_JS(void, pageHideConsole, (), { qelPage.hideConsole(); });
// clang-format on

}  // namespace

ConsoleWindowWeb::~ConsoleWindowWeb()
{
    hide();
}

// The page places the panel itself: a browser window has no screen position to give.
void ConsoleWindowWeb::show(const std::string& text, int, int)
{
    pageShowConsole(Console::title, text.c_str());
    shown = true;
}

void ConsoleWindowWeb::setText(const std::string& text)
{
    if (shown)
        pageSetConsoleText(text.c_str());
}

void ConsoleWindowWeb::runUntilClosed()
{
    if (!shown)
        return;
    pageAwaitConsoleOk();
    // The sleep hands control back to the browser; a loop without it would block the page, and the
    // click on "Ok" could never arrive.
    while (pageConsoleWaiting())
        emscripten_sleep(pollMilliseconds);
}

void ConsoleWindowWeb::hide()
{
    if (shown)
        pageHideConsole();
    shown = false;
}

void installConsoleWindow()
{
    Console::setWindowFactory([] { return std::make_unique<ConsoleWindowWeb>(); });
}

}  // namespace QEL::ui
