#pragma once

#include <memory>
#include <string>

#include "core/Console.h"

namespace QEL::test {

// What a console window was asked to do, kept after the window itself is gone.
struct ConsoleWindowLog {
    int shows = 0;
    int runs = 0;
    int hides = 0;
    int x = -1;
    int y = -1;
    std::string text;
};

class FakeConsoleWindow : public ConsoleWindow {
public:
    explicit FakeConsoleWindow(std::shared_ptr<ConsoleWindowLog> log) : log(std::move(log)) {}

    void show(const std::string& text, int x, int y) override
    {
        ++log->shows;
        log->text = text;
        log->x = x;
        log->y = y;
    }
    void setText(const std::string& text) override { log->text = text; }
    void runUntilClosed() override { ++log->runs; }
    void hide() override { ++log->hides; }

private:
    std::shared_ptr<ConsoleWindowLog> log;
};

// Installs a factory whose windows all write to one log, and removes it (closing the
// process-wide console) when the test ends.
class FakeConsoleWindows {
public:
    FakeConsoleWindows()
    {
        Console::setWindowFactory([log = log] { return std::make_unique<FakeConsoleWindow>(log); });
    }
    ~FakeConsoleWindows()
    {
        Console::instance().hide();
        Console::setWindowFactory({});
    }

    std::shared_ptr<ConsoleWindowLog> log = std::make_shared<ConsoleWindowLog>();
};

}  // namespace QEL::test
