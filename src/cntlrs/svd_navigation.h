#pragma once
// Which part of the map the Discovery window shows: the chromosome boxes, Go, a gene, back to the whole
// chromosome, a chromosome pair of the whole genome, the whole genome itself and the triangle view.
#include <cstdint>
#include <string>

class CntlrContext;
class GeneControl;
class SvdView;

class SvdNavigation {
  public:
    SvdNavigation(CntlrContext& context, GeneControl& genes) : _ctx(context), _genes(genes) {}

    void connect();
    void _get_chr1(int index);
    void _get_chr2(int index);
    void go_chrom();
    void goto_gene();
    void back_to_chrom();
    void _set_tri_mode();
    // Enables (true) or disables the controls of the column region, which the triangle view does not use.
    void disable_tri_mode(bool status);
    // Opens the chromosome pair with the given keys (names without "chr") at 500 kb when the file offers it.
    void open_chromosome_pair(const std::string& row_key, const std::string& column_key);
    void go_whole_genome();
    // Draws the region the fields hold at the resolution it suits; `afresh` drops the matrix held first.
    void plot_region(bool afresh);
    // Draws the region the fields hold afresh at `res`, as if the user had chosen it in the resolution box.
    void plot_region_at(std::int64_t res);

  private:
    SvdView& view() const;
    void draw(bool afresh);
    // The user's pick of entry `index` in the row box (first) or the column box.
    void choose_chromosome(bool first, int index);
    // The gene's region in the triangle view, on the chromosome at `index` of the boxes.
    void show_gene_region(const std::string& name, int index, std::int64_t start, std::int64_t end);

    CntlrContext& _ctx;
    GeneControl& _genes;
};
