#pragma once
// The pointer on the Discovery figure: read-outs while it moves, a double-click into a chromosome pair, a
// region or a gene, the wheel, and a drag that selects a region to zoom into or to call SVs in.
#include <QString>
#include <array>
#include <string>

class CntlrContext;
class GeneControl;
class HeatMapCanvas;
class SvdCanvas;
class SvdNavigation;
class SvdView;
class SvdZoom;
namespace plot {
struct MouseEvent;
}

class SvdPointer {
  public:
    SvdPointer(CntlrContext& context, const SvdCanvas& canvas, SvdNavigation& navigation, SvdZoom& zoom,
               GeneControl& genes)
        : _ctx(context), _canvas(canvas), _navigation(navigation), _zoom(zoom), _genes(genes) {}

    void connect();
    // Routes the pointer events of a new figure to the handlers while it is the one on show.
    void watch(HeatMapCanvas* canvas);
    void _on_press1(const plot::MouseEvent& event);
    void _on_release(const plot::MouseEvent& event);
    void _on_move1(const plot::MouseEvent& event);
    void _wheel_move(const plot::MouseEvent& event);
    void ms_zoom_in();
    void ms_call_sv();

    // When the last wheel event was taken, in seconds: events closer than a pause to it are one gesture.
    double start_time = 0;

  private:
    SvdView& view() const;
    // Genome position (megabases) of a pointer, and whether it is on the heat map.
    struct Position {
        double x_mb;
        double y_mb;
        bool on_map;
    };
    Position pointer_position(double xdata, double ydata) const;
    // Rows of the map on show, in bins.
    double map_height() const;
    // The start of a loci field in megabases (0 when empty).
    static double start_mb(const QString& field);
    // The chromosome key under a whole-genome axis position in bins.
    std::string chromosome_at(double bins) const;
    // Opens the chromosome pair under a whole-genome position.
    void open_pair_at(double xdata, double ydata);

    CntlrContext& _ctx;
    const SvdCanvas& _canvas;
    SvdNavigation& _navigation;
    SvdZoom& _zoom;
    GeneControl& _genes;
    // Where a drag started, in megabases of the view.
    double orig_x = 0;
    double orig_y = 0;
    // The region a drag selected: in megabases (columns, then rows) and as base-pair texts (rows, then
    // columns).
    std::array<double, 4> current_loci{};
    std::array<std::string, 4> current_bins;
    bool wheel_zoom_lock = false;
};
