#pragma once
// The console as a GTK window: a read-only scrolling text above a centred "Ok" button.

#include "core/Console.h"
#include "platform/ui/Windows.h"

#include <memory>

namespace QEL::ui {

class ConsoleWindowGtk final : public ConsoleWindow {
public:
    ConsoleWindowGtk();
    ~ConsoleWindowGtk() override;

    ConsoleWindowGtk(const ConsoleWindowGtk&) = delete;
    ConsoleWindowGtk& operator=(const ConsoleWindowGtk&) = delete;

    void show(const std::string& text, int x, int y) override;
    void setText(const std::string& text) override;
    void runUntilClosed() override;
    void hide() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets;
};

}  // namespace QEL::ui
