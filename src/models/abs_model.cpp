/*
 * Implements the state changes that the mode models inherit. The heat map setters go through one
 * template, so copied and shared matrices are stored along the same path. A change of assembly
 * picks the annotation store first and then calls the derived class's clear, which in both modes
 * calls clear_common. Genes, tracks and loops are left alone by that reset and stay until they are
 * removed explicitly.
 */
#include "models/abs_model.h"

#include <stdexcept>

#include "platform/annotation/gene_database.h"
#include "utilities/library/defaults.h"

AbsModel::AbsModel() : _genome(library::DEFAULT_GENOME) {}

AbsModel::~AbsModel() = default;

// Fallback for a mode without hit testing; SvdModel and SvrModel both override it.
const Gene* AbsModel::get_gene_by_pos(double, double, double) const {
    throw std::logic_error("Finding a gene by position is not implemented for this mode.");
}

namespace {

// Big is deduced as a const reference for a matrix and as the pointer type for a moved shared_ptr,
// so std::forward selects the matching set_big overload.
template <class Big>
void fill_heat_map(HeatMap& map, Big&& big, const std::vector<double>& x_ticks, const std::vector<double>& y_ticks,
                   const std::vector<std::string>& x_label, const std::vector<std::string>& y_label) {
    map.set_big(std::forward<Big>(big));
    map.set_x_ticks(x_ticks);
    map.set_y_ticks(y_ticks);
    map.set_x_label(x_label);
    map.set_y_label(y_label);
}

}  // namespace

void AbsModel::set_heatmap1(const numeric::Matrix& big, const std::vector<double>& x_ticks,
                            const std::vector<double>& y_ticks, const std::vector<std::string>& x_label,
                            const std::vector<std::string>& y_label) {
    fill_heat_map(_heatmap1, big, x_ticks, y_ticks, x_label, y_label);
}

void AbsModel::set_heatmap1(std::shared_ptr<const numeric::Matrix> big, const std::vector<double>& x_ticks,
                            const std::vector<double>& y_ticks, const std::vector<std::string>& x_label,
                            const std::vector<std::string>& y_label) {
    fill_heat_map(_heatmap1, std::move(big), x_ticks, y_ticks, x_label, y_label);
}

void AbsModel::set_heatmap2(const numeric::Matrix& big, const std::vector<double>& x_ticks,
                            const std::vector<double>& y_ticks, const std::vector<std::string>& x_label,
                            const std::vector<std::string>& y_label) {
    fill_heat_map(_heatmap2, big, x_ticks, y_ticks, x_label, y_label);
}

// Replaces the pointer, not the store behind it: whoever still holds the old shared_ptr keeps that
// store alive.
void AbsModel::use_gene_database(int release, const std::string& species) {
    _gene_database = std::make_shared<annotation::GeneDatabase>(release, species);
}

void AbsModel::set_genome(const std::string& genome) {
    if (genome == "hg38") {
        use_gene_database(97, "human");
    } else if (genome == "hg19") {
        use_gene_database(75, "human");
    } else if (genome == "mm10") {
        use_gene_database(102, "mouse");
    }
    // Reached only when the store was built; an exception above leaves the old genome and map
    // state in place.
    _genome = genome;
    clear();
}

// Heat maps, figures and DPI are left to the derived clear, and the normalisation is kept for the
// next map.
void AbsModel::clear_common() {
    _chr1.clear();
    _chr2.clear();
    _depth = 0;
    _res = 0;
    _counts = 0;
    _count_list.clear();
}

void AbsModel::add_gene(const std::string& gene_id, const std::string& genome, const std::string& name,
                        const std::string& chrom, const std::string& strand, std::int64_t loci1, std::int64_t loci2,
                        std::pair<double, double> x_pos, double y_pos, bool right_name) {
    _gene_list.emplace_back(gene_id, genome, name, chrom, strand, loci1, loci2, x_pos, y_pos, right_name);
}

// Linear search, so the first of several genes with the same name wins.
const Gene* AbsModel::get_gene(const std::string& gene_name) const {
    for (const Gene& gene : _gene_list) {
        if (gene.get_name() == gene_name) return &gene;
    }
    return nullptr;
}

// The index must be below the list size, as erase does not check it; later names move down by one.
void AbsModel::remove_gene_name(std::size_t idx) { _gene_name_list.erase(_gene_name_list.begin() + idx); }

void AbsModel::add_track(const std::string& file_path) {
    // The file is opened while the arguments are evaluated, so an exception there leaves the list
    // unchanged.
    _track_list.emplace_back(open_bigwig(file_path), file_path, library::DEFAULT_TRACK_COLOR,
                             library::DEFAULT_TRACK_TYPE, library::DEFAULT_TRACK_MIN, library::DEFAULT_TRACK_MAX,
                             library::DEFAULT_TRACK_SIZE);
}

void AbsModel::remove_track(std::size_t idx) { _track_list.erase(_track_list.begin() + idx); }

void AbsModel::add_loop(double x, double y, const std::string& chr1, const std::string& chr2, std::int64_t res) {
    // Loop's constructor may refuse the values, for example a res of 0, and then the list stays as
    // it was.
    _loop_list.emplace_back(x, y, chr1, chr2, res);
}
