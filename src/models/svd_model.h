#pragma once
// Discovery state: the shared state plus the bounds of the two axes' regions.
#include "models/abs_model.h"

class SvdModel : public AbsModel {
public:
    void init_data() override;
    const Gene* get_gene_by_pos(double height, double cur_x_pos, double cur_y_pos) const override;
    void clear() override;

    // Bounds are decimal base-pair texts, "all" for a chromosome end, or empty when nothing is shown.
    const std::string& get_loci1() const { return loci1; }
    void set_loci1(const std::string& value) { loci1 = value; }
    const std::string& get_loci2() const { return loci2; }
    void set_loci2(const std::string& value) { loci2 = value; }
    const std::string& get_loci3() const { return loci3; }
    void set_loci3(const std::string& value) { loci3 = value; }
    const std::string& get_loci4() const { return loci4; }
    void set_loci4(const std::string& value) { loci4 = value; }

private:
    void clear_bounds();

    std::string loci1;
    std::string loci2;
    std::string loci3;
    std::string loci4;
};
