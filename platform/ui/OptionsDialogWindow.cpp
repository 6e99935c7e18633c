/*
 * Turns the options template into a GTK window and runs it as a modal dialog. Building the window
 * starts GTK, measures the dialog font, places each template row at its scaled position and
 * connects the controls with ids to the two exits from GTK's callbacks: command() for changes and
 * finish() for closing. Both act only while run() has a main loop going. They leave their outcome
 * in played or failure, which run() turns into its result or a rethrown exception.
 */
#include "platform/ui/OptionsDialogWindow.h"

#include "core/Exception.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/GtkSession.h"
#include "platform/ui/OptionsControls.h"
#include "platform/ui/QuitSignals.h"
#include "platform/ui/SoundPicture.h"

#include <gtk/gtk.h>

#include <cstring>
#include <exception>
#include <map>
#include <string>

namespace QEL::ui {

namespace {

// The selectors in compactStyle use this name, so both must change together.
constexpr const char* windowName = "qel-options";

// The dialog font of the template and controls compact enough for their template sizes.
constexpr const char* compactStyle = R"(
#qel-options { font-family: Sans; font-size: 8pt; }
#qel-options button { padding: 1px 6px; min-height: 0; min-width: 0; }
#qel-options combobox button { padding: 1px 4px; }
#qel-options frame > border { border-radius: 3px; }
)";

void installCompactStyle()
{
    static const bool installed = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, compactStyle, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
        return true;
    }();
    (void)installed;
}

// The window must already carry its name and the style sheet be installed, since the font is read
// from its style context. The base units then follow the font that is really in use.
DialogUnits measureDialogUnits(GtkWidget* window)
{
    PangoFontDescription* font = nullptr;
    gtk_style_context_get(gtk_widget_get_style_context(window), GTK_STATE_FLAG_NORMAL, GTK_STYLE_PROPERTY_FONT, &font,
                          nullptr);
    PangoLayout* layout =
        gtk_widget_create_pango_layout(window, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    pango_layout_set_font_description(layout, font);
    int alphabetWidth = 0;
    pango_layout_get_pixel_size(layout, &alphabetWidth, nullptr);
    g_object_unref(layout);

    PangoFontMetrics* metrics = pango_context_get_metrics(gtk_widget_get_pango_context(window), font, nullptr);
    // Pango measures in 1/1024 pixel; the sum is rounded up, so 12600 units become 13 pixels.
    const int height =
        PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    // The style context handed out a copy of the description, which the caller has to free.
    pango_font_description_free(font);
    return DialogUnits::fromFont(alphabetWidth, height);
}

// Needs at least 86 × 32 pixels from renderSoundPicture(), one 32-bit value each, in rows without
// gaps.
GtkWidget* createSoundPicture()
{
    const std::vector<std::uint32_t> pixels = renderSoundPicture();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, soundPictureWidth, soundPictureHeight);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so the stride can exceed the 344 bytes of a picture row; copying row
    // by row keeps the picture straight.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < soundPictureHeight; ++y) {
        std::memcpy(data + std::ptrdiff_t(y) * stride, &pixels[std::size_t(y) * soundPictureWidth],
                    soundPictureWidth * sizeof(std::uint32_t));
    }
    cairo_surface_mark_dirty(surface);
    GtkWidget* image = gtk_image_new_from_surface(surface);
    // The image holds its own reference to the surface.
    cairo_surface_destroy(surface);
    gtk_widget_set_halign(image, GTK_ALIGN_START);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    return image;
}

}  // namespace

struct OptionsDialogWindow::Window {
    GtkWidget* window = nullptr;
    DialogUnits units{0, 0};
    // Holds only the controls with a nonzero id; control() throws std::out_of_range for any other
    // id.
    std::map<int, GtkWidget*> controls;
    // The group that the next radio button joins; null until the first one is created.
    GSList* radioGroup = nullptr;
    // Non-null only inside run(), which is how the callbacks tell user actions from setup.
    GMainLoop* loop = nullptr;
    CommandHandler onCommand;
    // An exception from the command handler, kept until run() has left the GTK loop.
    std::exception_ptr failure;
    bool played = false;

    Window();
    ~Window() { closeWindowNow(window); }

    GtkWidget* control(int id) const { return controls.at(id); }
    GtkWidget* createControl(const DialogControl& row);
    void connectSignals(const DialogControl& row, GtkWidget* widget);
    void command(int id);
    void finish(bool play);
};

OptionsDialogWindow::Window::Window()
{
    // Must come before any other GTK call. Throwing here also means that the destructor does not
    // run, so closeWindowNow() does not see the null window.
    if (!startGtk()) {
        throw Exception("QEL UI (OptionsDialogWindow)", "No display",
                        "The options dialog cannot be shown: no display is available.");
    }
    installCompactStyle();
    const DialogTemplate& dialog = optionsDialogTemplate();
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window, windowName);
    gtk_window_set_title(GTK_WINDOW(window), dialog.caption);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);

    // Measured after the name is set and before anything is placed, because each position and size
    // below depends on it.
    units = measureDialogUnits(window);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, units.toPixelsX(dialog.width), units.toPixelsY(dialog.height));
    gtk_container_add(GTK_CONTAINER(window), fixed);
    for (const DialogControl& row : dialog.controls) {
        GtkWidget* widget = createControl(row);
        // A drop-down list's template height reaches beyond its closed box: ResolutionList starts
        // at 36 and is 121 high, which would cover the radio button at 66. Such lists therefore
        // take their natural height, as labels do, and -1 is GTK's way of asking for that.
        const bool fixedHeight = row.kind != ControlKind::DropDownList && row.kind != ControlKind::Label;
        gtk_widget_set_size_request(widget, row.width ? units.toPixelsX(row.width) : -1,
                                    fixedHeight ? units.toPixelsY(row.height) : -1);
        gtk_fixed_put(GTK_FIXED(fixed), widget, units.toPixelsX(row.x), units.toPixelsY(row.y));
        if (row.id != 0) {
            controls[row.id] = widget;
            gtk_widget_set_name(widget, ("control-" + std::to_string(row.id)).c_str());
            connectSignals(row, widget);
        }
    }

    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<Window*>(self)->finish(false);
                         // TRUE stops GTK from destroying the window, which this struct still
                         // points to and destroys itself.
                         return TRUE;
                     }),
                     this);
    g_signal_connect(window, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) -> gboolean {
                         if (key->keyval != GDK_KEY_Escape) {
                             // Other keys go on to GTK's own handling, which Return needs to reach
                             // the default button.
                             return FALSE;
                         }
                         static_cast<Window*>(self)->finish(false);
                         return TRUE;
                     }),
                     this);
}

GtkWidget* OptionsDialogWindow::Window::createControl(const DialogControl& row)
{
    switch (row.kind) {
    case ControlKind::GroupBox:
        return gtk_frame_new(row.text);
    case ControlKind::Label:
        return gtk_label_new(row.text);
    case ControlKind::DropDownList:
        return gtk_combo_box_text_new();
    case ControlKind::RadioButton: {
        // The first radio button starts a group and later ones join it, so selecting one clears
        // the others. The group is fetched again after each addition because its list head
        // changes.
        GtkWidget* radio = gtk_radio_button_new_with_label(radioGroup, row.text);
        radioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(radio));
        return radio;
    }
    case ControlKind::CheckBox:
        return *row.text ? gtk_check_button_new_with_label(row.text) : gtk_check_button_new();
    case ControlKind::PushButton:
        return gtk_button_new_with_label(row.text);
    case ControlKind::DefaultPushButton: {
        GtkWidget* button = gtk_button_new_with_label(row.text);
        // GTK accepts only a widget that can be the default, so this has to precede
        // gtk_window_set_default().
        gtk_widget_set_can_default(button, TRUE);
        gtk_window_set_default(GTK_WINDOW(window), button);
        return button;
    }
    case ControlKind::Picture:
        return createSoundPicture();
    }
    return nullptr;
}

void OptionsDialogWindow::Window::connectSignals(const DialogControl& row, GtkWidget* widget)
{
    // The callbacks are plain functions without captures and get only the widget and this struct,
    // so the id travels on the widget.
    g_object_set_data(G_OBJECT(widget), "control-id", GINT_TO_POINTER(row.id));
    switch (row.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        g_signal_connect(widget, "clicked", G_CALLBACK(+[](GtkWidget* button, gpointer self) {
                             const int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "control-id"));
                             // "Play" gives true; the other push button, "Exit", gives false.
                             static_cast<Window*>(self)->finish(id == PlayButton);
                         }),
                         this);
        break;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
        // A radio button reports the click that selects it, not the one it loses.
        g_signal_connect(widget, "toggled", G_CALLBACK(+[](GtkToggleButton* button, gpointer self) {
                             // Going from button 1002 to 1003 toggles both; 1002 is inactive by
                             // then and returns here, so only 1003 becomes a command.
                             if (GTK_IS_RADIO_BUTTON(button) && !gtk_toggle_button_get_active(button)) {
                                 return;
                             }
                             static_cast<Window*>(self)->command(
                                 GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "control-id")));
                         }),
                         this);
        break;
    case ControlKind::DropDownList:
        // The signal also fires when code changes the selection. A command handler that calls
        // select() or setItems() during run() can therefore be entered again before it returns.
        g_signal_connect(widget, "changed", G_CALLBACK(+[](GtkWidget* list, gpointer self) {
                             static_cast<Window*>(self)->command(
                                 GPOINTER_TO_INT(g_object_get_data(G_OBJECT(list), "control-id")));
                         }),
                         this);
        break;
    default:
        break;
    }
}

// Passes a control's change to the handler given to run(). A nested call catches its own
// exception, so the outer handler still continues to its end before the loop stops.
void OptionsDialogWindow::Window::command(int id)
{
    if (!loop || !onCommand) {
        return;  // filling the controls is not a command
    }
    try {
        onCommand(id);
    } catch (...) {
        // Exceptions must not unwind through GTK's C frames: carry it out of the loop.
        failure = std::current_exception();
        g_main_loop_quit(loop);
    }
}

// Ends run() with the given answer; without a running loop the request is ignored and played stays
// as it was.
void OptionsDialogWindow::Window::finish(bool play)
{
    if (loop) {
        played = play;
        g_main_loop_quit(loop);
    }
}

OptionsDialogWindow::OptionsDialogWindow() : window(std::make_unique<Window>()) {}

// Defaulted here because unique_ptr can delete Window only where the struct is complete.
OptionsDialogWindow::~OptionsDialogWindow() = default;

std::unique_ptr<Dialog> openOptionsWindow()
{
    return std::make_unique<OptionsDialogWindow>();
}

// A change of state emits "toggled", so during run() this reaches the command handler as a click
// would. A selected radio button is cleared by checking another one of its group, not by passing
// false.
void OptionsDialogWindow::setChecked(int control, bool checked)
{
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(window->control(control)), checked);
}

bool OptionsDialogWindow::isChecked(int control) const
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(window->control(control)));
}

void OptionsDialogWindow::setEnabled(int control, bool enabled)
{
    gtk_widget_set_sensitive(window->control(control), enabled);
}

bool OptionsDialogWindow::isEnabled(int control) const
{
    return gtk_widget_get_sensitive(window->control(control));
}

void OptionsDialogWindow::setItems(int control, const std::vector<std::string>& items)
{
    GtkComboBoxText* list = GTK_COMBO_BOX_TEXT(window->control(control));
    // Emptying the list also drops the selection, and appending makes none, so selectedItem() is
    // -1 until select() or the user picks an item.
    gtk_combo_box_text_remove_all(list);
    for (const std::string& item : items) {
        gtk_combo_box_text_append_text(list, item.c_str());
    }
}

void OptionsDialogWindow::select(int control, int item)
{
    gtk_combo_box_set_active(GTK_COMBO_BOX(window->control(control)), item);
}

int OptionsDialogWindow::selectedItem(int control) const
{
    return gtk_combo_box_get_active(GTK_COMBO_BOX(window->control(control)));
}

std::string OptionsDialogWindow::selectedText(int control) const
{
    // GTK returns a new string, or null when nothing is selected; the latter becomes an empty
    // result, and g_free accepts null.
    gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(window->control(control)));
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

DialogUnits OptionsDialogWindow::units() const
{
    return window->units;
}

bool OptionsDialogWindow::run(const CommandHandler& onCommand)
{
    // Resetting all three fields lets the same dialog be run again without the outcome of the
    // previous run.
    window->onCommand = onCommand;
    window->played = false;
    window->failure = nullptr;
    // Return presses "Play", the default button, as long as nothing else was chosen.
    gtk_widget_grab_focus(window->control(PlayButton));
    gtk_widget_show_all(window->window);
    gtk_window_present(GTK_WINDOW(window->window));
    // Created only after the window is shown, so signals raised by the steps above do not count as
    // commands.
    window->loop = g_main_loop_new(nullptr, FALSE);
    // A quit signal ends the dialog as "Exit" does.
    const QuitSignals quitSignals([this] { window->finish(false); });
    g_main_loop_run(window->loop);
    g_main_loop_unref(window->loop);
    // The loop and the handler are cleared before the rethrow, so the dialog is idle again on both
    // ways out and keeps no handler that may refer to the caller's locals. The window itself stays
    // on the screen until the dialog is destroyed.
    window->loop = nullptr;
    window->onCommand = nullptr;
    if (window->failure) {
        std::rethrow_exception(window->failure);
    }
    return window->played;
}

}  // namespace QEL::ui
