/*
 * Shows report text in a GTK window and blocks the caller until "Ok" is clicked or a quit signal
 * arrives. show() builds the widgets when there are none, setText() fills them, runUntilClosed()
 * runs a main loop over them, and hide() destroys them, after which show() can build them anew.
 * The end of the wait leaves the window on the screen; hide() or the destructor removes it.
 */
#include "platform/ui/ConsoleWindowGtk.h"

#include "platform/ui/GtkSession.h"
#include "platform/ui/QuitSignals.h"

#include <gtk/gtk.h>

namespace QEL::ui {

namespace {

// The button keeps its 52 × 26 pixels even where the theme pads buttons more.
constexpr const char* consoleStyle = "#qel-console-ok { padding: 0; min-height: 0; min-width: 0; }";

// The static initializer adds the style sheet once per process, however often the window is
// rebuilt. The screen keeps its own reference to the provider, so the local one is dropped.
void installConsoleStyle()
{
    static const bool installed = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, consoleStyle, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
        return true;
    }();
    (void)installed;
}

// GTK shows UTF-8 only and refuses a whole text over one stray byte. Reports carry
// names from files, which may be in Latin-1: a byte that starts no valid character is
// read as the Latin-1 character of that value (NUL as U+FFFD).
std::string displayableText(const std::string& bytes)
{
    std::string text;
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    while (next < end) {
        const gchar* validEnd = nullptr;
        // Validation stops at the first bad byte and leaves validEnd there. For "caf", 0xE9, "!"
        // the first round copies "caf", turns 0xE9 into the two bytes of U+00E9 and resumes at
        // "!". Each round that does not finish consumes at least one byte, so the loop ends.
        g_utf8_validate(next, end - next, &validEnd);
        text.append(next, validEnd);
        if (validEnd == end) {
            break;
        }
        const auto byte = static_cast<unsigned char>(*validEnd);
        // Six bytes are the most g_unichar_to_utf8 writes. It adds no terminator, so its returned
        // length tells append how much to take.
        gchar character[6];
        text.append(character, g_unichar_to_utf8(byte == 0 ? 0xFFFD : byte, character));
        next = validEnd + 1;
    }
    return text;
}

}  // namespace

struct ConsoleWindowGtk::Widgets {
    GtkWidget* window = nullptr;
    GtkWidget* textView = nullptr;
    GtkWidget* okButton = nullptr;
    // Set only while runUntilClosed() waits; null tells stopWaiting() that there is nothing to
    // end.
    GMainLoop* loop = nullptr;

    void build();
    void destroy();
    void stopWaiting();
};

void ConsoleWindowGtk::Widgets::build()
{
    installConsoleStyle();
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), Console::title);
    gtk_window_set_default_size(GTK_WINDOW(window), Console::windowWidth, Console::windowHeight);
    // Only "Ok" ends the wait: the close box must not take the report away.
    g_signal_connect(window, "delete-event", G_CALLBACK(gtk_true), nullptr);

    textView = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(textView), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(textView), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(textView), GTK_WRAP_NONE);
    gtk_text_view_set_monospace(GTK_TEXT_VIEW(textView), TRUE);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(textView), 4);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scroller), textView);
    gtk_widget_set_vexpand(scroller, TRUE);

    okButton = gtk_button_new_with_label("Ok");
    // The name must match the selector in consoleStyle, or the theme's padding applies again.
    gtk_widget_set_name(okButton, "qel-console-ok");
    gtk_widget_set_size_request(okButton, Console::buttonWidth, Console::buttonHeight);
    gtk_widget_set_halign(okButton, GTK_ALIGN_CENTER);
    g_signal_connect(okButton, "clicked",
                     G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<Widgets*>(self)->stopWaiting(); }), this);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(column), scroller, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(column), okButton, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), column);
}

// The child widgets go with the window, so all three pointers are cleared together. A second call,
// such as the destructor's after hide(), finds null and does nothing.
void ConsoleWindowGtk::Widgets::destroy()
{
    if (window) {
        closeWindowNow(window);
        window = textView = okButton = nullptr;
    }
}

void ConsoleWindowGtk::Widgets::stopWaiting()
{
    if (loop) {
        g_main_loop_quit(loop);
    }
}

ConsoleWindowGtk::ConsoleWindowGtk() : widgets(std::make_unique<Widgets>()) {}

ConsoleWindowGtk::~ConsoleWindowGtk()
{
    widgets->destroy();
}

void ConsoleWindowGtk::show(const std::string& text, int x, int y)
{
    if (!widgets->window) {
        widgets->build();
    }
    gtk_window_move(GTK_WINDOW(widgets->window), x, y);
    setText(text);
    gtk_widget_show_all(widgets->window);
}

void ConsoleWindowGtk::setText(const std::string& text)
{
    // Without a window the text is dropped, not kept for a later show().
    if (!widgets->window) {
        return;
    }
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widgets->textView));
    const std::string shown = displayableText(text);
    gtk_text_buffer_set_text(buffer, shown.c_str(), static_cast<gint>(shown.size()));
    // The newest report is the one the reader is waiting for.
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    // Placing the cursor moves the insert mark, which the next call scrolls into view.
    gtk_text_buffer_place_cursor(buffer, &end);
    gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(widgets->textView), gtk_text_buffer_get_insert(buffer));
}

void ConsoleWindowGtk::runUntilClosed()
{
    if (!widgets->window) {
        return;
    }
    gtk_widget_grab_focus(widgets->okButton);
    widgets->loop = g_main_loop_new(nullptr, FALSE);
    // Being asked to quit ends the wait as "Ok" does.
    const QuitSignals quitSignals([this] { widgets->stopWaiting(); });
    g_main_loop_run(widgets->loop);
    g_main_loop_unref(widgets->loop);
    widgets->loop = nullptr;
}

void ConsoleWindowGtk::hide()
{
    widgets->destroy();
}

void installConsoleWindow()
{
    Console::setWindowFactory([]() -> std::unique_ptr<ConsoleWindow> {
        // GTK is started when a window is asked for, not when the factory is installed; null
        // reports that there is no display.
        if (!startGtk()) {
            return nullptr;
        }
        return std::make_unique<ConsoleWindowGtk>();
    });
}

}  // namespace QEL::ui
