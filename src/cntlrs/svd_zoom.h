#pragma once
// Zoom, move and keys of the Discovery window: each changes the region fields and redraws.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CntlrContext;
class DisplayControl;
class QKeyEvent;
class QLineEdit;
class SvdNavigation;
class SvdView;

class SvdZoom {
  public:
    SvdZoom(CntlrContext& context, SvdNavigation& navigation, DisplayControl& display)
        : _ctx(context), _navigation(navigation), _display(display) {}

    void connect();
    void _zoom_in();
    void _zoom_out();
    void move_up();
    void move_down();
    void move_left();
    void move_right();
    void _key_event(QKeyEvent* event);
    // The view a third as large, centred on the genome position (megabases) and kept on the chromosomes.
    void point_zoom_in(double x_mb, double y_mb);
    // The view three times as large around the genome position, the whole genome once it spans the
    // chromosomes.
    void point_zoom_out(double x_mb, double y_mb);

  private:
    // One axis of the view: its region as the fields hold it, its chromosome's length and its two fields.
    struct Axis {
        std::int64_t start;
        std::int64_t end;
        std::int64_t length;
        QLineEdit* first;
        QLineEdit* last;
    };

    SvdView& view() const;
    // The four fields as integers: an empty start is 0, an empty end the chromosome's length. Refuses a
    // region that could not be drawn.
    std::array<std::int64_t, 4> get_loci(std::int64_t len1, std::int64_t len2) const;
    // The rows, and outside the triangle view the columns.
    std::vector<Axis> shown_axes() const;
    // The position (megabases) an axis is centred on.
    double centre_of(std::size_t axis, double x_mb, double y_mb) const;
    // Moves the rows or the columns by the move factor toward the start (-1) or the end (1).
    void shift(bool rows, int direction);

    CntlrContext& _ctx;
    SvdNavigation& _navigation;
    DisplayControl& _display;
};
