#pragma once
// What both figure builders are asked and what they answer: the colour scale and display switches of a
// drawing, and the figure drawn or the reason none could be.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "utilities/library/balance.h"

namespace plot {
class Figure;
}

// The colour slider's handles and its maximum, in colour-scale units. A maximum other than the cap of the map
// drawn moves the right handle to half the cap.
struct ColorScale {
    int left = 0;
    int right = 0;
    int max = 0;
};

struct DrawOptions {
    int track_bins = 1000;
    bool triangle = false;
    bool show_gene_names = true;
    bool show_track_labels = true;
    std::pair<int, int> percents{95, 100};  // colour-cap percentiles of one chromosome and of two
};

// A drawn figure, or the normalisation whose column the file lacks.
class PlotResult {
  public:
    PlotResult(std::shared_ptr<plot::Figure> figure) : _figure(std::move(figure)) {}
    static PlotResult missing_column(library::Balance balance) { return PlotResult(balance); }

    bool drawn() const { return _figure != nullptr; }
    const std::shared_ptr<plot::Figure>& figure() const { return _figure; }
    std::optional<library::Balance> missing() const { return _missing; }
    // The warning to show when nothing was drawn ("ICE not found!").
    std::string reason() const { return _missing ? library::missing_column_message(*_missing) : ""; }

  private:
    explicit PlotResult(library::Balance missing) : _missing(missing) {}

    std::shared_ptr<plot::Figure> _figure;
    std::optional<library::Balance> _missing;
};
