/*
 * Paints a fixed picture with cairo into an off-screen image and returns it as a plain pixel
 * array. renderSoundPicture fills the background, lets the draw functions paint over it in turn,
 * each setting its own colour on the shared context, and copies the finished pixels out before it
 * frees the surface.
 */
#include "platform/ui/SoundPicture.h"

#include "platform/ui/DialogLayout.h"

#include <cairo.h>

#include <cstring>
#include <numbers>

namespace QEL::ui {

namespace {

struct Colour {
    double r, g, b;
};

constexpr Colour background{0.11, 0.20, 0.35};
constexpr Colour speaker{0.93, 0.94, 0.96};
constexpr Colour lettering{1.0, 0.62, 0.16};

void setColour(cairo_t* cr, Colour c)
{
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void drawSpeaker(cairo_t* cr)
{
    setColour(cr, speaker);
    cairo_rectangle(cr, 6, 12, 6, 8);
    cairo_fill(cr);
    cairo_move_to(cr, 12, 12);
    cairo_line_to(cr, 20, 5);
    cairo_line_to(cr, 20, 27);
    cairo_line_to(cr, 12, 20);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void drawWaves(cairo_t* cr)
{
    setColour(cr, speaker);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each arc spans 45 degrees either side of straight right, around (20, 16): the middle of the
    // speaker's open edge, which runs from y 5 to y 27.
    const double spread = std::numbers::pi / 4;
    for (double radius : {7.0, 12.0, 17.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 20, 16, radius, -spread, spread);
        cairo_stroke(cr);
    }
}

void drawLettering(cairo_t* cr)
{
    setColour(cr, lettering);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "3D", &extents);
    const double right = soundPictureWidth - 5;
    // The bearings are the offset from the text origin to the inked box. Taking them off puts the
    // ink itself, not the origin, 5 pixels from the right edge and centres it in height.
    cairo_move_to(cr, right - extents.width - extents.x_bearing,
                  soundPictureHeight / 2.0 - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, "3D");
}

}  // namespace

std::vector<std::uint32_t> renderSoundPicture()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, soundPictureWidth, soundPictureHeight);
    cairo_t* cr = cairo_create(surface);
    setColour(cr, background);
    cairo_paint(cr);
    drawSpeaker(cr);
    drawWaves(cr);
    drawLettering(cr);
    cairo_destroy(cr);
    // Pending drawing must have reached the image's memory before it is read directly.
    cairo_surface_flush(surface);

    std::vector<std::uint32_t> pixels(std::size_t(soundPictureWidth) * soundPictureHeight);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row because cairo may pad its rows: the stride can be larger than the width
    // times four bytes.
    for (int y = 0; y < soundPictureHeight; ++y) {
        std::memcpy(&pixels[std::size_t(y) * soundPictureWidth], data + std::ptrdiff_t(y) * stride,
                    soundPictureWidth * sizeof(std::uint32_t));
    }
    cairo_surface_destroy(surface);
    for (std::uint32_t& pixel : pixels) {
        pixel |= 0xFF000000u;  // RGB24 leaves the top byte undefined
    }
    return pixels;
}

}  // namespace QEL::ui
