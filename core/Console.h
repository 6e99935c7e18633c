#pragma once

#include <functional>
#include <memory>
#include <string>

namespace QEL {

// The on-screen part of a Console, supplied by the platform layer. Core keeps the text
// and the bookkeeping; a window only shows them.
class ConsoleWindow {
public:
    virtual ~ConsoleWindow() = default;

    // Opens the top-level window with its top-left corner at (x, y) showing `text`.
    virtual void show(const std::string& text, int x, int y) = 0;
    // Replaces the whole text of the text box.
    virtual void setText(const std::string& text) = 0;
    // Processes events until the user presses "Ok"; the close box is ignored.
    virtual void runUntilClosed() = 0;
    // Destroys the window.
    virtual void hide() = 0;
};

// A read-only text with an "Ok" button, where error reports are written. One
// process-wide instance; a program with a display installs a window factory at start.
class Console {
public:
    static constexpr const char* banner = " *** Qelwyn Engine 1.5 ***\r\n\r\n";
    static constexpr const char* title = "Qelwyn Engine 1.5";
    static constexpr const char* windowClass = "QEL15Console";
    static constexpr int windowWidth = 400;
    static constexpr int windowHeight = 460;
    static constexpr int buttonWidth = 52;
    static constexpr int buttonHeight = 26;

    using WindowFactory = std::function<std::unique_ptr<ConsoleWindow>()>;

    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    ~Console();

    static Console& instance();

    // Installs how consoles make their windows; an empty factory means no windows.
    static void setWindowFactory(WindowFactory factory);
    static bool hasWindowFactory();
    // Number of console windows open in the process; each new one opens this many
    // window widths to the right.
    static int openCount();

    // Opens the window (if a factory is installed and it is not open yet).
    void show();
    // Appends " - ", the line, CR and LF, and refreshes the window's text.
    void print(const std::string& line);
    // Waits for "Ok"; returns at once when no window is open.
    void runUntilClosed();
    void hide();

    bool isShown() const { return window != nullptr; }
    const std::string& text() const { return contents; }

private:
    std::unique_ptr<ConsoleWindow> window;
    std::string contents = banner;
};

}  // namespace QEL
