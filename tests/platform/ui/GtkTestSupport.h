#pragma once
// Drives GTK windows from a test while the product's own loop waits in them: scheduled
// steps, widget look-up by name, screenshots under artifacts/.

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

namespace QEL::test {

// Runs the steps one after another from GTK's loop, each once the loop is idle. The
// script must end the product's wait; if it never does, the process aborts after a
// minute instead of hanging the suite.
class GtkScript {
public:
    GtkScript() = default;
    GtkScript(const GtkScript&) = delete;
    GtkScript& operator=(const GtkScript&) = delete;
    ~GtkScript();

    GtkScript& then(std::function<void()> step);
    void start();

private:
    static gboolean runNext(gpointer self);
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    guint stepSource = 0;
    guint watchdogSource = 0;
};

GtkWidget* findToplevel(const std::string& title);
GtkWidget* findNamed(GtkWidget* root, const std::string& name);
GtkWidget* findOfType(GtkWidget* root, GType type);

// Processes events until GTK is idle, so that sizes and drawing are up to date.
void settle();

// Draws the window's contents into artifacts/<name>.png, for people to look at.
void saveScreenshot(GtkWidget* window, const std::string& name);

}  // namespace QEL::test
