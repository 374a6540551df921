#pragma once
// The data behind the two Reconstruction figures: the reference map of the two breakpoint windows (or of the
// whole genome) and the reconstructed map of the rearranged genome, with their colour-scale caps, ticks and
// the row maps that place marks and loops on them. Results go into the model; what the figure builder keeps
// comes back as a layout.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "utilities/library/balance.h"
#include "utilities/library/sv_assembly.h"

class AbsModel;
class SvrModel;
namespace cooler {
class Cooler;
}

// What a fetch answers: none when fetched, else the model's normalisation, whose bins column the file lacks.
using FetchStatus = std::optional<library::Balance>;

// [start, end] in base pairs.
struct Window {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// [bp − ext, bp + ext] clipped to the chromosome.
Window breakpoint_window(std::int64_t bp, std::int64_t ext, std::int64_t chrom_len);

// The two breakpoints and their strands as a fetch asks for them.
struct SvQuery {
    std::array<std::string, 2> chrom;
    std::array<std::int64_t, 2> bp{};
    std::array<std::string, 2> strand;
    std::int64_t ext = 0;
};

// The reference map's blocks: bins of window 1 and of window 2 (one chromosome: both the whole span), and the
// row of each genome bin.
struct ReferenceLayout {
    int len1 = 0;
    int len2 = 0;
    std::map<library::GenomeBin, int> map_coordinates_ori;
};

struct ReconstructionLayout {
    int re_len = 0;
    int bound_pt = 0;
    std::map<library::GenomeBin, int> map_coordinates;
    std::vector<library::GenomeBin> map_bin_indices;
    std::vector<int> chains;
};

// The whole genome, built at the file's own bin size (the resolution asked for may not be the file's, as for
// a single-resolution file shown whole), served from the process-wide cache under file_name + "%" + balance.
// Stores the map, the tick labels of the genome, the bin size and the cap of the perc_intra percentile of the
// intra-chromosomal values.
FetchStatus fetch_whole_genome(AbsModel& model, const cooler::Cooler& clr, const std::string& file_name,
                               int perc_intra);

// The two breakpoint windows of the reference: one matrix over the span from window 1's start to window 2's
// end on one chromosome (cap of the intra percentile over all its values), else the block matrix
// [[w1 × w1, w1 × w2], [w2 × w1, w2 × w2]] (cap of the inter percentile over the w1 × w2 block). Throws
// std::invalid_argument when breakpoint 1 lies after breakpoint 2 on one chromosome.
FetchStatus fetch_breakpoint_windows(SvrModel& model, const cooler::Cooler& clr, const SvQuery& query,
                                     const std::array<int, 2>& perc, bool triangle, ReferenceLayout& layout);

// The reference figure's data: the sequencing depth, then the whole genome when a breakpoint is 0 (file_name
// keys the cache), else the two breakpoint windows.
FetchStatus fetch_reference(SvrModel& model, const cooler::Cooler& clr, const std::string& file_name,
                            const SvQuery& query, const std::array<int, 2>& perc, bool triangle,
                            ReferenceLayout& layout);

// The rearranged genome around the fusion, from the model's breakpoints, strands and extension; contacts
// between the two segments are multiplied by inter_scale. Stores the reconstructed map with its labels.
ReconstructionLayout build_reconstruction(SvrModel& model, std::shared_ptr<const cooler::Cooler> clr,
                                          double inter_scale, bool triangle);
