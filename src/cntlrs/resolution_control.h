#pragma once
// The resolution of one mode window: the user's pick in the resolution box, the box filled from the open
// file, and the automatic choice from the size of the region shown.
#include <cstdint>
#include <string>
#include <vector>

class CntlrContext;

// Whether a file's resolutions (decimal texts) hold `res`.
bool offers_resolution(const std::vector<std::string>& resolutions, std::int64_t res);
class DisplayControl;

class ResolutionControl {
  public:
    ResolutionControl(CntlrContext& context, DisplayControl& display) : _ctx(context), _display(display) {}

    void connect();
    // The user's pick in the resolution box; a file lacking the balancing column there goes back to the
    // previous resolution, raw.
    void _set_res();
    // Fills the resolution box with the open file's resolutions.
    void _set_res_box(const std::vector<std::string>& resolutions);
    // Moves the resolution a step toward what regions of these sizes need.
    void _auto_res(std::int64_t range1, std::int64_t range2);
    // The bin size of a whole-genome view: 1 Mb when the file offers it, else its coarsest.
    std::int64_t _whole_genome_res() const;
    // A view wider than the user's resolution suits: true when they confirm it is still wanted.
    static bool _too_fine(std::int64_t widest, std::int64_t res);
    bool _still_wanted_at_fine_resolution() const;

  private:
    CntlrContext& _ctx;
    DisplayControl& _display;
};
