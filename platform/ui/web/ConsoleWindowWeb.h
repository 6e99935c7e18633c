#pragma once
// The console as a panel on the page: the report's text, read-only, above an "Ok" button.

#include "core/Console.h"

namespace QEL::ui {

class ConsoleWindowWeb final : public ConsoleWindow {
public:
    ConsoleWindowWeb() = default;
    ~ConsoleWindowWeb() override;

    ConsoleWindowWeb(const ConsoleWindowWeb&) = delete;
    ConsoleWindowWeb& operator=(const ConsoleWindowWeb&) = delete;

    void show(const std::string& text, int x, int y) override;
    void setText(const std::string& text) override;
    void runUntilClosed() override;
    void hide() override;

private:
    bool shown = false;
};

}  // namespace QEL::ui
