#pragma once
// What one mode window shows of the same map: the normalisation, the gene, gene-name and track-label toggles,
// and the size of figure 1.
#include "utilities/library/balance.h"

class CntlrContext;

class DisplayControl {
  public:
    explicit DisplayControl(CntlrContext& context) : _ctx(context) {}

    void connect();
    void _set_raw_norm();
    void _set_ice_norm();
    void _set_cnv_norm();
    // The check marks of the normalisation menu on `balance`.
    void _show_norm_texts(library::Balance balance);
    void _display_gene();
    void _display_gene_name();
    void _display_track_label();
    void _set_fig1_size();

  private:
    // Shows `balance` and redraws; on a missing balancing column goes back to the previous choice.
    void _set_norm(library::Balance balance);

    CntlrContext& _ctx;
};
