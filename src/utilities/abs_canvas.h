#pragma once
// Base of the figure builders: the drawing state both modes keep, the file queries the controllers call,
// and the drawing steps both modes share (opening a file, balance column, depth, colour map and range,
// colour bar, track summaries and their scaling, gene rows and glyphs). Each mode adds its own fetch, layout
// and annotation placement. Drawing never stops at an annotation it cannot place: what was left out is
// listed in skipped() for the controller to show.
#include <QColor>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/annotation/records.h"
#include "platform/cooler/cooler.h"
#include "platform/plot/color_map.h"
#include "platform/plot/figure.h"
#include "utilities/gene_rows.h"
#include "utilities/omission.h"
#include "utilities/plot_request.h"

class AbsModel;
class Track;
namespace annotation {
class GeneDatabase;
}

// Chromosome names along the top of a whole-genome map stand upright: at 45° the names of neighbouring small
// chromosomes (19-22) overlap at the 5 pt the maps use.
inline constexpr double kWholeGenomeLabelRotation = 90;

// Vertices of the last triangle view: vertex (r, k), 0 ≤ r, k ≤ n, lies at x = (k + n − r) / 2 and
// y = |k − (n − r)|. Computed on demand rather than kept as two (n + 1)² grids.
struct TriangleVertices {
    int n = 0;
    double hx(int r, int k) const { return (k + n - r) / 2.0; }
    double hy(int r, int k) const { return k > n - r ? k - (n - r) : (n - r) - k; }
};

// A track's values fitted into its band: m is the band height, min and max the scaled bounds.
struct TrackProfile {
    std::vector<double> values;  // heights above the band's base line, 0 at or below the minimum
    double min = 0;
    double max = 0;
    double m = 0;
};

class AbsCanvas {
  public:
    virtual ~AbsCanvas();
    AbsCanvas(const AbsCanvas&) = delete;
    AbsCanvas& operator=(const AbsCanvas&) = delete;

    int height() const { return _height; }

    static std::int64_t get_col_perc_value(const std::vector<double>& counts, int perc_value);
    // The start of the exon that carries the strand arrowhead: the largest start on "+", the smallest on
    // "-", the first exon's otherwise. No exons: none.
    static std::optional<std::int64_t> _get_arrow_pos(const std::vector<annotation::ExonRecord>& exons,
                                                      const std::string& strand);

    // Each annotation the last drawing left out (unknown gene, track without data there).
    const std::vector<Omission>& skipped() const { return _skipped; }

    // The file of the last plot; read between plots by the pointer handlers.
    std::shared_ptr<const cooler::Cooler> clr;

  protected:
    AbsCanvas();

    // Takes the file to draw and the display switches, empties the gene rows and the skipped list.
    void _start_plot(std::shared_ptr<const cooler::Cooler> file, const DrawOptions& options);
    // ceil(sequencing depth of clr) into the model.
    void _store_depth(AbsModel& model) const;
    static bool _balanced(const AbsModel& model) { return !_is_raw(model); }
    static bool _is_raw(const AbsModel& model);

    // Figures: 6.4 × 4.8 in at dpi; the "interaction" map of HEATMAP_COLOR; slider values in data units.
    static std::shared_ptr<plot::Figure> _new_figure(int dpi);
    static plot::ColorMap _interaction_map();
    static std::pair<double, double> _color_range(const AbsModel& model, int le_sc, int ri_sc);
    // A small vertical colour bar with its two ticks, by default where the triangle view has it.
    static void _add_color_bar(plot::Figure& figure, const plot::ColorMap& map, double vmin, double vmax,
                               const plot::Position& position = {0.1, 0.8, 0.025, 0.125});
    // Colour names of COLOR_LIST and LOOP_COLOR (CSS keywords, any case) or "#RRGGBB".
    static QColor _color_of(const std::string& name);

    // libBigWig statistics of the track's type over [start, end) of chrom in `bins` equal bins, NaN where
    // the file has no data; none (and a skipped entry) when the file lacks the chromosome.
    std::optional<std::vector<double>> _track_summary(const Track& track, const std::string& chrom,
                                                      std::int64_t start, std::int64_t end, int bins);
    // Clamps to the track's bounds (missing values 0) and scales so that its maximum fills the band height
    // target; a track whose maximum is not above 0 while a value exceeds its minimum draws flat (skipped).
    TrackProfile _scale_track(const std::vector<double>& summary, const Track& track, double target);
    // The filled profile between the polyline and the base line, in the track's colour.
    static void _fill_track(plot::Axes& ax, const std::vector<double>& xs, const std::vector<double>& ys,
                            double base, const Track& track);
    // The range bracket at the left edge with the track's minimum (far edge) and maximum (near edge).
    void _draw_track_bracket(plot::Axes& ax, double m, double far, double near, const Track& track) const;

    // The first annotation record of a gene name, or none (and a skipped entry) for an unknown name.
    std::optional<annotation::GeneRecord> _find_gene(const AbsModel& model, const std::string& name);
    static std::vector<annotation::ExonRecord> _exons_of(const annotation::GeneDatabase& gene_db,
                                                         const std::string& name);
    static void _draw_gene_body(plot::Axes& ax, double x_start, double x_end, double y);
    static void _draw_exon_box(plot::Axes& ax, double x_start, double x_end, double y, double half_height);
    // Filled arrowhead with its base at x and its tip at x + tip.
    static void _draw_exon_arrow(plot::Axes& ax, double x, double y, double half_height, double tip);

    // Leaves out `what`; `where` narrows the sentence to this drawing, as " for chr1:0-1000000".
    void _skip(const std::string& what, const std::string& where = "") {
        _skipped.push_back({what, what + where + "."});
    }

    int _height = 0;
    int _len1 = 0;
    int _len2 = 0;
    double _growth = 0;
    std::array<int, 2> _perc{};
    bool _tri_mode = false;
    bool _show_gene_name = true;
    bool _show_track_label = true;
    GeneRows _gene_level1;
    GeneRows _gene_level2;
    std::optional<TriangleVertices> _vertices;  // the hx / hy grids of the last triangle view

  private:
    std::vector<Omission> _skipped;
};
