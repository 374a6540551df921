#pragma once
// Figure-builder requests from the few values the canvas tests vary: a file and resolution, the chromosomes
// and their bounds ("all" for a whole chromosome, chromosome "ALL" for the whole genome).
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "utilities/library/opened_file.h"
#include "utilities/svd_canvas.h"
#include "utilities/svr_canvas.h"

namespace test_requests {

// The file at `res`; the whole genome is drawn at the file's whole-genome resolution, as the window draws it.
inline std::shared_ptr<const cooler::Cooler> open_at(const std::string& file, const std::string& res,
                                                     bool whole_genome = false) {
    library::OpenedFile opened(file);
    return opened.at(whole_genome ? opened.whole_genome_res() : res);
}

inline SvdPlotRequest svd(const std::string& file, const std::pair<std::string, std::string>& chrom,
                          const std::string& res, const std::array<std::string, 4>& loci, ColorScale scale,
                          DrawOptions options) {
    const bool whole = chrom.first == "ALL";
    return {open_at(file, res, whole), library::Region::from_texts(chrom.first, loci[0], loci[1]),
            library::Region::from_texts(whole ? chrom.first : chrom.second, loci[2], loci[3]), scale,
            options};
}

inline SvrPlotRequest svr(const std::string& file, const std::pair<std::string, std::string>& chrom,
                          const std::string& res, std::pair<std::int64_t, std::int64_t> bps,
                          const std::pair<std::string, std::string>& strands, std::int64_t ext,
                          bool triangle) {
    DrawOptions options;
    options.triangle = triangle;
    return {
        open_at(file, res),
        SvQuery{{chrom.first, chrom.second}, {bps.first, bps.second}, {strands.first, strands.second}, ext},
        {},
        options};
}

}  // namespace test_requests
