/*
 * Plays a test's steps from a timer on GTK's main context while a blocking call in the product
 * spins that loop, and offers look-ups and drawing for the steps to use. start() adds two sources,
 * one that plays the steps and one that ends the process; the destructor removes whichever are
 * left, so a script has to outlive the blocking call it drives. The look-ups below a widget share
 * one recursive search that takes a predicate.
 */
#include "tests/platform/ui/GtkTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace QEL::test {

namespace {

constexpr guint watchdogSeconds = 60;
constexpr guint stepIntervalMs = 30;

// Tests a widget before its children, so the outermost match wins. `found` is also the stop flag:
// gtk_container_forall cannot be broken off, so later siblings are still visited but return at
// once.
void searchTree(GtkWidget* widget, const std::function<bool(GtkWidget*)>& matches, GtkWidget*& found)
{
    if (found) {
        return;
    }
    if (matches(widget)) {
        found = widget;
        return;
    }
    if (GTK_IS_CONTAINER(widget)) {
        struct Search {
            const std::function<bool(GtkWidget*)>& matches;
            GtkWidget*& found;
        } search{matches, found};
        // Unlike gtk_container_foreach, this also visits a container's internal children. The
        // callback must be captureless to become a C function pointer, hence the references
        // carried in `search`.
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                auto* s = static_cast<Search*>(data);
                searchTree(child, s->matches, s->found);
            },
            &search);
    }
}

GtkWidget* find(GtkWidget* root, const std::function<bool(GtkWidget*)>& matches)
{
    GtkWidget* found = nullptr;
    searchTree(root, matches, found);
    return found;
}

}  // namespace

GtkScript& GtkScript::then(std::function<void()> step)
{
    steps.push_back(std::move(step));
    return *this;
}

GtkScript::~GtkScript()
{
    if (stepSource) {
        g_source_remove(stepSource);
    }
    if (watchdogSource) {
        g_source_remove(watchdogSource);
    }
}

void GtkScript::start()
{
    stepSource = g_timeout_add(stepIntervalMs, &GtkScript::runNext, this);
    watchdogSource = g_timeout_add_seconds(
        watchdogSeconds,
        [](gpointer) -> gboolean {
            std::fprintf(stderr, "GTK test script did not end the window's wait\n");
            std::abort();
        },
        nullptr);
}

gboolean GtkScript::runNext(gpointer self)
{
    auto* script = static_cast<GtkScript*>(self);
    // The index moves on before the step runs. A step may spin the loop itself, as settle() does:
    // GLib does not dispatch a source again while its callback is running, so steps never nest.
    script->steps[script->next++]();
    if (script->next < script->steps.size()) {
        return G_SOURCE_CONTINUE;
    }
    // Returning G_SOURCE_REMOVE destroys the source, so its id is cleared to keep the destructor
    // from removing it again.
    script->stepSource = 0;
    return G_SOURCE_REMOVE;
}

GtkWidget* findToplevel(const std::string& title)
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = toplevels; item && !found; item = item->next) {
        const gchar* windowTitle = gtk_window_get_title(GTK_WINDOW(item->data));
        if (windowTitle && title == windowTitle && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
            found = GTK_WIDGET(item->data);
        }
    }
    // The list belongs to the caller but its widgets do not, so only the list is freed and the
    // result is a borrowed pointer.
    g_list_free(toplevels);
    return found;
}

GtkWidget* findNamed(GtkWidget* root, const std::string& name)
{
    return find(root, [&](GtkWidget* widget) { return name == gtk_widget_get_name(widget); });
}

GtkWidget* findOfType(GtkWidget* root, GType type)
{
    return find(root, [&](GtkWidget* widget) { return G_TYPE_CHECK_INSTANCE_TYPE(widget, type) != FALSE; });
}

void settle()
{
    // One drain is not enough, as server replies and redraws can arrive shortly after it; five
    // rounds give them at least 50 ms.
    for (int round = 0; round < 5; ++round) {
        while (g_main_context_iteration(nullptr, FALSE)) {}
        g_usleep(10000);
    }
}

void saveScreenshot(GtkWidget* window, const std::string& name)
{
    settle();
    std::filesystem::create_directories("artifacts");
    const int width = gtk_widget_get_allocated_width(window);
    const int height = gtk_widget_get_allocated_height(window);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(window, cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, ("artifacts/" + name + ".png").c_str());
    cairo_surface_destroy(surface);
}

}  // namespace QEL::test
