#pragma once
// "Submit" of the call-loop window: checks the map, calls loops on the last reconstruction off the interface
// thread, writes the loop list and puts the loops into the model. Every fault ends in a warning box; the
// window keeps working.
#include <functional>

class SvrView;
class SvrModel;
class SvrCanvas;

namespace svr_call_loop {

// redraw_figure2 runs after the loops are in the model, before the closing message.
void call_loop(SvrView& view, SvrModel& model, const SvrCanvas& canvas,
               const std::function<void()>& redraw_figure2);

}  // namespace svr_call_loop
