#pragma once
// The Discovery controller.
#include "cntlrs/abs_cntlr.h"

class SvdCntlr : public AbsCntlr {
public:
    SvdCntlr();

protected:
    int _plot() override;
    void _set_button(bool status) override;
};
