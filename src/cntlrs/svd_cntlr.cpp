#include "cntlrs/svd_cntlr.h"

SvdCntlr::SvdCntlr() = default;

int SvdCntlr::_plot() { return 0; }

void SvdCntlr::_set_button(bool) {}
