#include "cntlrs/svr_cntlr.h"

SvrCntlr::SvrCntlr() = default;

int SvrCntlr::_plot() { return 0; }

void SvrCntlr::_set_button(bool) {}
