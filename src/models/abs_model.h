/*
 * Declares the abstract base on which SvdModel and SvrModel build. A derived class supplies
 * init_data, which loads the annotation store, and clear, which resets the mode's own fields and
 * calls clear_common for the shared ones. Because set_genome calls clear, changing the assembly
 * also drops the region and the first heat map. Tracks, loops and gene names are addressed by
 * index, and an index is good only until an earlier item is removed.
 */
#pragma once
// State shared by both mode windows: genome and its annotation store, region on show, colour-scale data,
// heat maps, the figures last drawn, and the user's genes, tracks and loops.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gene.h"
#include "heat_map.h"
#include "loop.h"
#include "track.h"
#include "utilities/library/balance.h"

namespace annotation {
// A declaration is enough here because the store is held only through shared_ptr; the sources that
// build one include the full header.
class GeneDatabase;
}
namespace plot {
class Figure;
}

// A new model has the default genome name but no store: get_gene_database gives null until
// init_data or a set_genome call for a known assembly has run.
class AbsModel {
public:
    // Virtual, so that deleting a mode model through an AbsModel pointer also destroys the derived
    // fields.
    virtual ~AbsModel();

    // Both modes load the human store of release 97 here and set their default DPI.
    virtual void init_data() = 0;
    // The gene drawn under the pointer (positions in figure axis units), if any.
    virtual const Gene* get_gene_by_pos(double height, double cur_x_pos, double cur_y_pos) const;
    // Brings the mode back to having no map. It is called from set_genome, so an override must not
    // call set_genome itself, or the two would recurse.
    virtual void clear() = 0;

    const std::string& get_genome() const { return _genome; }
    const std::string& get_chr1() const { return _chr1; }
    void set_chr1(const std::string& chr1) { _chr1 = chr1; }
    const std::string& get_chr2() const { return _chr2; }
    void set_chr2(const std::string& chr2) { _chr2 = chr2; }
    std::int64_t get_res() const { return _res; }
    void set_res(std::int64_t res) { _res = res; }
    std::int64_t get_depth() const { return _depth; }
    void set_depth(std::int64_t depth) { _depth = depth; }
    double get_counts() const { return _counts; }
    void set_counts(double counts) { _counts = counts; }
    // The normalisation in the model's spelling ("raw", "ice", "cnv"); another text is refused.
    std::string get_balance() const { return library::model_text(_balance); }
    void set_balance(const std::string& balance) { _balance = library::balance_of_model_text(balance); }
    // The enum form of the same setting, without the conversion to and from text.
    library::Balance balance() const { return _balance; }
    void set_balance(library::Balance balance) { _balance = balance; }
    std::optional<int> get_dpi1() const { return _dpi1; }
    void set_dpi1(std::optional<int> dpi) { _dpi1 = dpi; }
    // Only SvrModel gives this a default; in SvdModel it stays empty unless a caller sets it.
    std::optional<int> get_dpi2() const { return _dpi2; }
    void set_dpi2(std::optional<int> dpi) { _dpi2 = dpi; }
    // Null before the first drawing and again after clear. The caller shares ownership, so a
    // figure it holds outlives the reset.
    std::shared_ptr<plot::Figure> get_figure1() const { return _figure1; }
    void set_figure1(std::shared_ptr<plot::Figure> figure) { _figure1 = std::move(figure); }
    std::shared_ptr<plot::Figure> get_figure2() const { return _figure2; }
    void set_figure2(std::shared_ptr<plot::Figure> figure) { _figure2 = std::move(figure); }
    // The pointer is a snapshot: after set_genome switches the store, a copy taken earlier still
    // refers to the old one.
    std::shared_ptr<annotation::GeneDatabase> get_gene_database() const { return _gene_database; }

    // Heat maps: all five values are set together after a clear.
    bool heatmap1_is_empty() const { return _heatmap1.is_empty(); }
    // Gives direct access to the stored map, so changes to its ticks or labels take effect in the
    // model at once.
    HeatMap& get_heatmap1() { return _heatmap1; }
    const HeatMap& get_heatmap1() const { return _heatmap1; }
    void clear_heatmap1() { _heatmap1.clear(); }
    // Copies the matrix, so the caller may go on changing its own.
    void set_heatmap1(const numeric::Matrix& big, const std::vector<double>& x_ticks,
                      const std::vector<double>& y_ticks, const std::vector<std::string>& x_label,
                      const std::vector<std::string>& y_label);
    // The same without copying the matrix: it is shared and must never change.
    void set_heatmap1(std::shared_ptr<const numeric::Matrix> big, const std::vector<double>& x_ticks,
                      const std::vector<double>& y_ticks, const std::vector<std::string>& x_label,
                      const std::vector<std::string>& y_label);
    bool heatmap2_is_empty() const { return _heatmap2.is_empty(); }
    HeatMap& get_heatmap2() { return _heatmap2; }
    const HeatMap& get_heatmap2() const { return _heatmap2; }
    void clear_heatmap2() { _heatmap2.clear(); }
    // The second map has only this copying form.
    void set_heatmap2(const numeric::Matrix& big, const std::vector<double>& x_ticks,
                      const std::vector<double>& y_ticks, const std::vector<std::string>& x_label,
                      const std::vector<std::string>& y_label);

    // Chooses the annotation store of the assembly (unknown assemblies keep the store), then clears.
    void set_genome(const std::string& genome);

    void add_count(double count) { _count_list.push_back(count); }
    // A mutable reference to the stored list, so sorting or editing it changes the model; take a
    // copy to keep the order of insertion.
    std::vector<double>& get_count_list() { return _count_list; }
    void clear_count_list() { _count_list.clear(); }

    void add_gene(const std::string& gene_id, const std::string& genome, const std::string& name,
                  const std::string& chrom, const std::string& strand, std::int64_t loci1, std::int64_t loci2,
                  std::pair<double, double> x_pos, double y_pos, bool right_name);
    // Gives null when no gene has the name. The pointer refers into the gene list, so add_gene or
    // remove_all_genes can leave it dangling.
    const Gene* get_gene(const std::string& gene_name) const;
    void remove_all_genes() { _gene_list.clear(); }
    const std::vector<Gene>& get_gene_list() const { return _gene_list; }
    void add_gene_name(const std::string& name) { _gene_name_list.push_back(name); }
    // Removes only the name; the gene record added through add_gene stays in its own list.
    void remove_gene_name(std::size_t idx);
    std::vector<std::string>& get_gene_name_list() { return _gene_name_list; }
    void remove_all_gene_names() { _gene_name_list.clear(); }

    // Opens the BigWig file and appends a track with the default look; an unreadable file adds nothing.
    void add_track(const std::string& file_path);
    std::vector<Track>& get_track_list() { return _track_list; }
    const std::vector<Track>& get_track_list() const { return _track_list; }
    // Unlike the accessors below, this does not check the index, so the caller must keep it below
    // the list size.
    void remove_track(std::size_t idx);
    // The accessors by index use at(), so an index past the end throws std::out_of_range instead
    // of reading outside the list.
    const std::string& get_track_color(std::size_t idx) const { return _track_list.at(idx).get_color(); }
    void set_color(std::size_t idx, const std::string& color) { _track_list.at(idx).set_color(color); }
    const std::string& get_track_type(std::size_t idx) const { return _track_list.at(idx).get_track_type(); }
    void set_track_type(std::size_t idx, const std::string& type) { _track_list.at(idx).set_track_type(type); }
    double get_track_min(std::size_t idx) const { return _track_list.at(idx).get_track_min(); }
    void set_track_min(std::size_t idx, double value) { _track_list.at(idx).set_track_min(value); }
    double get_track_max(std::size_t idx) const { return _track_list.at(idx).get_track_max(); }
    void set_track_max(std::size_t idx, double value) { _track_list.at(idx).set_track_max(value); }
    int get_track_height(std::size_t idx) const { return _track_list.at(idx).get_track_height(); }
    void set_track_height(std::size_t idx, int height) { _track_list.at(idx).set_track_height(height); }

    std::size_t get_loop_list_size() const { return _loop_list.size(); }
    const Loop& get_loop(std::size_t idx) const { return _loop_list.at(idx); }
    // Throws std::invalid_argument for a negative coordinate or for a res that is not positive.
    void add_loop(double x, double y, const std::string& chr1, const std::string& chr2, std::int64_t res);
    void remove_all_loops() { _loop_list.clear(); }

protected:
    // Protected because only a mode model can be created.
    AbsModel();
    // Points the model at the annotation store of one Ensembl release.
    void use_gene_database(int release, const std::string& species);
    // Resets what both modes reset for a new map.
    void clear_common();

    HeatMap _heatmap1;
    HeatMap _heatmap2;
    std::string _genome;
    std::shared_ptr<annotation::GeneDatabase> _gene_database;
    // get_gene and get_gene_by_pos return pointers into this vector, which stay valid only while
    // it is unchanged.
    std::vector<Gene> _gene_list;
    std::vector<std::string> _gene_name_list;
    std::vector<Track> _track_list;
    std::vector<Loop> _loop_list;
    std::string _chr1;
    std::string _chr2;
    std::int64_t _depth = 0;
    // Zero, like the depth and the counts, after clear_common has run.
    std::int64_t _res = 0;
    double _counts = 0;
    std::vector<double> _count_list;
    // Not touched by clear_common, so the chosen normalisation carries over to the next map.
    library::Balance _balance = library::Balance::Raw;
    std::optional<int> _dpi1;
    std::optional<int> _dpi2;
    std::shared_ptr<plot::Figure> _figure1;
    std::shared_ptr<plot::Figure> _figure2;
};
