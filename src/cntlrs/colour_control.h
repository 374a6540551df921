#pragma once
// The colour scale of one mode window: the range slider and its labels, the percentile window that sets
// its cap, and the heat-map palette.
#include <QString>
#include <utility>

class CntlrContext;

class ColourControl {
  public:
    explicit ColourControl(CntlrContext& context) : _ctx(context) {}

    void connect();
    // Slider released: the label follows and the figures are drawn with the new range.
    void _set_col();
    void _set_col_label();
    // Takes the model's colour cap into the slider and its end labels.
    void _set_col_scale();
    void _open_col_scale_perc_window();
    void _close_col_scale_perc_window();
    void _set_col_scale_perc();
    void _set_heatmap_color();
    // The intra and inter percentiles in whole percent, as the figure builders take them.
    std::pair<int, int> _percents() const;

  private:
    // The text a colour-scale value is shown as: counts for raw maps, balanced values otherwise.
    QString _scale_text(double value) const;

    CntlrContext& _ctx;
};
