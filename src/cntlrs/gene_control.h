#pragma once
// The genes one mode window draws: the add-gene window, the list of chosen genes, the gene window, and the
// genes a mode offers around what it shows.
#include <cstdint>
#include <string>
#include <vector>

#include "cntlrs/region_input.h"

class CntlrContext;
class Gene;

class GeneControl {
  public:
    explicit GeneControl(CntlrContext& context) : _ctx(context) {}

    void connect();
    void _open_add_gene_window();
    void _refresh_add_gene_list();
    void _close_add_gene_window();
    void _add_gene();
    void _remove_gene();
    void _clear_gene();
    void _open_gene_window();
    // Shows a gene drawn on a figure in the gene window, on chromosome `chrom`, and selects its row in the
    // list.
    void _show_gene_window(const Gene& gene, const std::string& chrom);
    // Refills the Discovery gene box with the current gene list, oncogenes coloured.
    void set_onco_gene();

    // Whether the current assembly's gene list holds `name`; and the refusal of a name it lacks.
    static bool _listed_gene(const std::string& name);
    InputError _unknown_gene(const std::string& name) const;
    // The names of GENE_LIST not chosen yet; and of those, the genes in [start, end] of a chromosome
    // ("chr1").
    std::vector<std::string> _unchosen_genes() const;
    std::vector<std::string> _unchosen_genes_at(const std::string& chrom, std::int64_t start,
                                                std::int64_t end) const;

  private:
    // Fills the gene window with one gene and shows it.
    void _fill_gene_window(const std::string& name, const std::string& id, const std::string& chrom,
                           std::int64_t start, std::int64_t end, const std::string& strand);

    CntlrContext& _ctx;
};
