/*
 * Supplies the drawing steps that concrete figure builders combine. A plot begins with
 * _start_plot, which stores the file and switches that later steps read and clears what the
 * previous plot left behind. The bins from _track_summary are the input of _scale_track, which
 * fits them to a band, and _fill_track paints a profile in the track's colour. The gene steps look
 * up records and exons by name and draw them in black. An unknown gene or a track without data
 * becomes an entry in the skipped list instead of an error.
 */
#include "utilities/abs_canvas.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "models/abs_model.h"
#include "platform/annotation/gene_database.h"
#include "track.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/settings.h"
#include "utilities/whole_genome_map.h"

namespace {

constexpr double kFigureWidth = 6.4;
constexpr double kFigureHeight = 4.8;
constexpr double kTrackAlpha = 0.65;
constexpr double kTrackOutline = 0.2;
constexpr double kBracketWidth = 0.5;
constexpr double kTrackLabelSize = 5;
constexpr double kColorBarLabelSize = 6;
constexpr double kGeneBodyWidth = 0.2;
constexpr double kExonEdgeWidth = 0.1;
constexpr double kExonAlpha = 0.8;
constexpr double kArrowAlpha = 0.5;

// The track bound as stored: whole numbers without decimals ("5"), others in their shortest form ("2.5").
QString bound_text(double value) { return QString::number(value, 'g', 15); }

std::string region_text(const std::string& chrom, std::int64_t start, std::int64_t end) {
    return chrom + ":" + std::to_string(start) + "-" + std::to_string(end);
}

}  // namespace

AbsCanvas::AbsCanvas() = default;
AbsCanvas::~AbsCanvas() = default;

std::int64_t AbsCanvas::get_col_perc_value(const std::vector<double>& counts, int perc_value) {
    return library::get_col_perc_value(counts, perc_value);
}

std::optional<std::int64_t> AbsCanvas::_get_arrow_pos(const std::vector<annotation::ExonRecord>& exons,
                                                      const std::string& strand) {
    if (exons.empty()) return std::nullopt;
    // The first start is kept when the strand is neither "+" nor "-". Exons starting at 300, 100
    // and 500 give 500 on "+", 100 on "-" and 300 otherwise.
    std::int64_t pos = exons.front().start;
    for (const auto& exon : exons) {
        if (strand == "+") pos = std::max(pos, exon.start);
        if (strand == "-") pos = std::min(pos, exon.start);
    }
    return pos;
}

// Has to run before the other steps of a plot: _store_depth reads clr, and entries added by _skip
// before this call would be lost.
void AbsCanvas::_start_plot(std::shared_ptr<const cooler::Cooler> file, const DrawOptions& options) {
    clr = std::move(file);
    _perc = {options.percents.first, options.percents.second};
    _tri_mode = options.triangle;
    _show_gene_name = options.show_gene_names;
    _show_track_label = options.show_track_labels;
    _gene_level1.clear();
    _gene_level2.clear();
    _skipped.clear();
}

void AbsCanvas::_store_depth(AbsModel& model) const {
    model.set_depth(static_cast<std::int64_t>(std::ceil(library::estimate_total_contacts(*clr))));
}

bool AbsCanvas::_is_raw(const AbsModel& model) { return model.balance() == library::Balance::Raw; }

std::shared_ptr<plot::Figure> AbsCanvas::_new_figure(int dpi) {
    return std::make_shared<plot::Figure>(kFigureWidth, kFigureHeight, dpi);
}

plot::ColorMap AbsCanvas::_interaction_map() {
    // Before the entry point sets a palette (tools, tests) the default one is meant.
    const auto& palette = library::HEATMAP_COLOR.empty() ? library::DEFAULT_HEATMAP_COLOR() : library::HEATMAP_COLOR;
    QStringList colours;
    for (const std::string& name : palette) colours.push_back(QString::fromStdString(name));
    return plot::ColorMap(colours);
}

std::pair<double, double> AbsCanvas::_color_range(const AbsModel& model, int le_sc, int ri_sc) {
    // Sliders hold whole numbers. Raw maps use them as counts; for balanced maps the division is
    // done in double, so fractions survive.
    const double scale = _is_raw(model) ? 1.0 : kBalancedScale;
    return {le_sc / scale, ri_sc / scale};
}

void AbsCanvas::_add_color_bar(plot::Figure& figure, const plot::ColorMap& map, double vmin, double vmax,
                               const plot::Position& position) {
    plot::Axes& bar = figure.addColorBar(position, map, vmin, vmax);
    bar.yTicks().label.size = kColorBarLabelSize;
}

QColor AbsCanvas::_color_of(const std::string& name) {
    QColor colour = QColor::fromString(QString::fromStdString(name).toLower());
    // An unknown name draws in black, so a mistyped colour does not stop the plot.
    return colour.isValid() ? colour : QColor(Qt::black);
}

std::optional<std::vector<double>> AbsCanvas::_track_summary(const Track& track, const std::string& chrom,
                                                             std::int64_t start, std::int64_t end, int bins) {
    std::string type = track.get_track_type();
    // The cast to unsigned char in the lambda matters: std::tolower is undefined for negative char
    // values.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    // Any type other than "min" or "max" is summarised by its mean.
    const bwStatsType stat = type == "min" ? bwStatsType::min : type == "max" ? bwStatsType::max : bwStatsType::mean;
    // libBigWig takes 32-bit positions and answers nothing for a chromosome the file lacks.
    double* values = bwStats(track.get_bigwig(), const_cast<char*>(chrom.c_str()), static_cast<std::uint32_t>(start),
                             static_cast<std::uint32_t>(end), static_cast<std::uint32_t>(bins), stat);
    if (!values) {
        _skip("Track " + track.get_file_path() + " has no data", " for " + region_text(chrom, start, end));
        return std::nullopt;
    }
    // libBigWig hands over a malloc'ed array of one value per bin, so it is copied first and then
    // released with free, not delete.
    std::vector<double> summary(values, values + bins);
    std::free(values);
    return summary;
}

TrackProfile AbsCanvas::_scale_track(const std::vector<double>& summary, const Track& track, double target) {
    TrackProfile profile{{}, track.get_track_min(), track.get_track_max(), target};
    if (summary.empty()) return profile;
    profile.values.reserve(summary.size());
    // A missing value becomes 0 without being clamped, so it may lie below the minimum here; the
    // last loop sets it to 0 again.
    for (double v : summary) profile.values.push_back(std::isnan(v) ? 0.0 : std::clamp(v, profile.min, profile.max));
    if (profile.max <= 0) {
        // No band scale exists; the profile stays flat rather than dividing by zero.
        if (std::any_of(profile.values.begin(), profile.values.end(), [&](double v) { return v > profile.min; }))
            _skip("Track " + track.get_file_path() + " has no positive maximum to scale its values by");
        profile.values.assign(profile.values.size(), 0.0);
        profile.m = profile.max;
        return profile;
    }
    // With bounds 2 and 10 and a target of 40 the factor is 4 and the scaled minimum 8. A value of
    // 5 becomes 20, 12 is clamped to 10 and becomes 40, and 1 is clamped to 2, lands on the
    // minimum and becomes 0. The minimum is scaled before the loop so that both sides of its
    // comparison are in band units.
    const double factor = target / profile.max;
    profile.min *= factor;
    profile.max = target;
    profile.m = target;
    for (double& v : profile.values) v = v * factor > profile.min ? v * factor : 0.0;
    return profile;
}

void AbsCanvas::_fill_track(plot::Axes& ax, const std::vector<double>& xs, const std::vector<double>& ys, double base,
                            const Track& track) {
    const QColor colour = _color_of(track.get_color());
    ax.fillBetween(xs, ys, base, plot::PatchStyle(colour, colour, kTrackOutline, kTrackAlpha));
}

void AbsCanvas::_draw_track_bracket(plot::Axes& ax, double m, double far, double near, const Track& track) const {
    if (!_show_track_label) return;
    // The arms of the bracket are an eighth of the band height long: m = 40 gives w = 5, so they
    // run from x = -0.5 to x = -5.5, where the labels end.
    const double w = m / 8;
    ax.plot(QPolygonF({{-w - 0.5, far}, {-0.5, far}, {-0.5, near}, {-w - 0.5, near}}),
            plot::LineStyle(Qt::black, kBracketWidth));
    plot::TextStyle style(kTrackLabelSize);
    style.ha = plot::HAlign::Right;
    style.va = plot::VAlign::Bottom;
    // The labels show the bounds as set on the track, not the scaled ones of its profile.
    ax.text(-w - 0.5, far, bound_text(track.get_track_min()), style);
    style.va = plot::VAlign::Top;
    ax.text(-w - 0.5, near, bound_text(track.get_track_max()), style);
}

std::optional<annotation::GeneRecord> AbsCanvas::_find_gene(const AbsModel& model, const std::string& name) {
    try {
        // When several records share the name, the first is used. Only UnknownGene is turned into
        // a skipped entry; other exceptions reach the caller.
        return model.get_gene_database()->genes_by_name(name).front();
    } catch (const annotation::UnknownGene&) {
        _skip("Gene " + name + " is not in the annotation database");
        return std::nullopt;
    }
}

std::vector<annotation::ExonRecord> AbsCanvas::_exons_of(const annotation::GeneDatabase& gene_db,
                                                         const std::string& name) {
    std::vector<annotation::ExonRecord> exons;
    // The order of the ids is kept, and _get_arrow_pos depends on it when the strand is neither
    // "+" nor "-".
    for (const std::string& id : gene_db.exon_ids_of_gene_name(name)) exons.push_back(gene_db.exon_by_id(id));
    return exons;
}

void AbsCanvas::_draw_gene_body(plot::Axes& ax, double x_start, double x_end, double y) {
    ax.plot(QPolygonF({{x_start, y}, {x_end, y}}), plot::LineStyle(Qt::black, kGeneBodyWidth));
}

void AbsCanvas::_draw_exon_box(plot::Axes& ax, double x_start, double x_end, double y, double half_height) {
    // y is the middle of the box: y = 10 with a half height of 2 covers 8 to 12.
    ax.rectangle(x_start, y - half_height, x_end - x_start, 2 * half_height,
                 plot::PatchStyle(QColor(Qt::black), QColor(Qt::black), kExonEdgeWidth, kExonAlpha));
}

void AbsCanvas::_draw_exon_arrow(plot::Axes& ax, double x, double y, double half_height, double tip) {
    // A negative tip turns the arrowhead to the left, since only the third corner moves with it.
    ax.fill(QPolygonF({{x, y - half_height}, {x, y + half_height}, {x + tip, y}}),
            plot::PatchStyle(QColor(Qt::black), QColor(Qt::black), kExonEdgeWidth, kArrowAlpha));
}
