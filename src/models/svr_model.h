#pragma once
// Reconstruction state: the shared state plus the two breakpoints, their strands and the extension.
#include "models/abs_model.h"

class SvrModel : public AbsModel {
public:
    void init_data() override;
    const Gene* get_gene_by_pos(double height, double cur_x_pos, double cur_y_pos) const override;
    void clear() override;

    const std::string& get_bp1() const { return bp1; }
    void set_bp1(const std::string& value) { bp1 = value; }
    const std::string& get_bp2() const { return bp2; }
    void set_bp2(const std::string& value) { bp2 = value; }
    const std::string& get_str1() const { return str1; }
    void set_str1(const std::string& value) { str1 = value; }
    const std::string& get_str2() const { return str2; }
    void set_str2(const std::string& value) { str2 = value; }
    // Empty until a map is built, then the extension in base pairs as decimal text.
    const std::string& get_ext() const { return ext; }
    void set_ext(const std::string& value) { ext = value; }

private:
    void clear_breakpoints();

    std::string bp1;
    std::string bp2;
    std::string str1;
    std::string str2;
    std::string ext;
};
