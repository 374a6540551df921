/*
 * Builds a Gene from the values worked out when it is drawn, storing them as given without any
 * check.
 */
#include "gene.h"

// The strings are taken by value and moved in, so a caller that passes temporaries pays for no
// extra copy. The initializers follow the order in which the members are declared, which is the
// order C++ uses.
Gene::Gene(std::string gene_id, std::string genome, std::string name, std::string chrom, std::string strand,
           std::int64_t loci1, std::int64_t loci2, std::pair<double, double> x_pos, double y_pos, bool right_name)
    : gene_id_(std::move(gene_id)),
      genome_(std::move(genome)),
      name_(std::move(name)),
      chrom_(std::move(chrom)),
      strand_(std::move(strand)),
      loci1_(loci1),
      loci2_(loci2),
      x_pos_(x_pos),
      y_pos_(y_pos),
      right_name_(right_name) {}
