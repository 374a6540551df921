/*
 * Holds what is known about one drawn gene: its identity, its place on the chromosome and its
 * place in the figure. The values are set once by the constructor and only read afterwards, so a
 * change in the drawing calls for new Gene objects.
 */
#pragma once
// A gene as drawn in an annotation panel, kept so that a click on the figure can find it again.
#include <cstdint>
#include <string>
#include <utility>

class Gene {
public:
    Gene(std::string gene_id, std::string genome, std::string name, std::string chrom, std::string strand,
         std::int64_t loci1, std::int64_t loci2, std::pair<double, double> x_pos, double y_pos, bool right_name);

    // The text getters return references into the object, so they are valid only as long as the
    // Gene lives; copy the string to keep it longer.
    const std::string& get_id() const { return gene_id_; }
    const std::string& get_name() const { return name_; }
    const std::string& get_chrom() const { return chrom_; }
    const std::string& get_strand() const { return strand_; }
    std::int64_t get_loci1() const { return loci1_; }
    std::int64_t get_loci2() const { return loci2_; }
    // The figure position is a pair of x values with a single y, returned by value, unlike the
    // texts.
    std::pair<double, double> get_x_pos() const { return x_pos_; }
    double get_y_pos() const { return y_pos_; }
    bool is_right_name() const { return right_name_; }

private:
    std::string gene_id_;
    std::string genome_;
    std::string name_;
    std::string chrom_;
    std::string strand_;
    std::int64_t loci1_;
    std::int64_t loci2_;
    std::pair<double, double> x_pos_;
    double y_pos_;
    bool right_name_;
};
