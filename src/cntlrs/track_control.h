#pragma once
// The overlays of one mode window besides genes: the signal tracks (bins, name, colour, type, range, height,
// removal) and the loops (removal, colour).
#include <cstddef>
#include <functional>

class AbsModel;
class CntlrContext;
class QDoubleSpinBox;

class TrackControl {
  public:
    explicit TrackControl(CntlrContext& context) : _ctx(context) {}

    void connect();
    void _set_track_bins();
    void _open_track_window();
    void _rename_track();
    void _set_track_color();
    void _add_more_color();
    void _set_track_type();
    void _set_track_min();
    void _set_track_max();
    void _set_track_height();
    void _remove_track();
    void _remove_loops();
    void _set_loop_color();

  private:
    int _selected_track() const;
    // Applies `edit` to the track chosen in the list; redraws when it reports a change.
    void _edit_selected_track(const std::function<bool(std::size_t)>& edit);
    // Takes the value of `box`, rounded to two decimals, as a limit of the chosen track; an unchanged limit
    // draws nothing again, so filling the track window does not redraw.
    void _set_track_limit(const QDoubleSpinBox* box, double (AbsModel::*get)(std::size_t) const,
                          void (AbsModel::*set)(std::size_t, double));

    CntlrContext& _ctx;
};
