#pragma once
// The Reconstruction controller.
#include "cntlrs/abs_cntlr.h"

class SvrCntlr : public AbsCntlr {
public:
    SvrCntlr();

protected:
    int _plot() override;
    void _set_button(bool status) override;
};
