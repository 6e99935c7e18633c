/*
 * Gathers the console's text and shows it through a window made by the installed factory. Printing
 * works without a window, so earlier lines appear once show opens one, and hide drops the window
 * but keeps the text.
 */
#include "core/Console.h"

#include <utility>

namespace QEL {

namespace {

Console::WindowFactory& windowFactory()
{
    static Console::WindowFactory factory;
    return factory;
}

int openConsoles = 0;

}  // namespace

Console::~Console()
{
    hide();
}

Console& Console::instance()
{
    static Console console;
    return console;
}

void Console::setWindowFactory(WindowFactory factory)
{
    windowFactory() = std::move(factory);
}

bool Console::hasWindowFactory()
{
    return static_cast<bool>(windowFactory());
}

int Console::openCount()
{
    return openConsoles;
}

void Console::show()
{
    if (window || !hasWindowFactory())
        return;
    std::unique_ptr<ConsoleWindow> created = windowFactory()();
    if (!created)
        return;
    // The count does not include this window yet, so the first opens at x = 0 and a second at 400.
    created->show(contents, windowWidth * openConsoles, 0);
    window = std::move(created);
    ++openConsoles;
}

void Console::print(const std::string& line)
{
    contents += " - " + line + "\r\n";
    if (window)
        window->setText(contents);
}

void Console::runUntilClosed()
{
    if (window)
        window->runUntilClosed();
}

void Console::hide()
{
    if (!window)
        return;
    --openConsoles;
    window->hide();
    window.reset();
}

}  // namespace QEL
