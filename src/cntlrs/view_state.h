#pragma once
// What one mode window shows, shared by the controller and its collaborators: each of them reads it, and the
// one that owns a part of it (see the comments) writes it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cntlrs/sv_list_file.h"
#include "utilities/library/genome.h"
#include "utilities/library/opened_file.h"
#include "utilities/library/settings.h"

struct ViewState {
    // File and resolution (FileControl, ResolutionControl, AssemblyControl).
    std::optional<std::string> file_path;
    std::string genome = library::DEFAULT_GENOME;
    std::int64_t res = 1000000;
    // True while the resolution shown is the one the user picked; false while it follows the region.
    bool res_clicked = false;
    // The open file's resolutions as decimal texts, ascending, and its chromosomes with their lengths: read
    // once when it is opened, since every zoom and move asks for them.
    std::vector<std::string> resolutions;
    sv_list_file::ChromSizes file_chromosomes;
    library::FileChroms file_chroms;
    // The open file with each resolution drawn so far: a plot, the pointer handlers and the loop caller read
    // through it instead of opening the file again (CntlrContext::file_at).
    std::optional<library::OpenedFile> opened_file;

    // Navigation (the mode controller and its navigation).
    std::string chr1 = "ALL";
    std::string chr2 = "ALL";
    std::string str1 = "+";
    std::string str2 = "+";
    bool tri_mode = false;

    // Colour and display (DisplayControl).
    int le_col_sc = 0;
    int ri_col_sc = 50;
    std::int64_t max_col_sc = library::DEFAULT_MIN_COLOR_SCALE;
    std::array<double, 2> col_perc{library::DEFAULT_INTRA_COLOR_SCALE_PERC,
                                   library::DEFAULT_INTER_COLOR_SCALE_PERC};
    std::optional<int> dpi1;
    std::optional<int> dpi2;
    bool show_gene = true;
    bool show_gene_name = true;
    bool show_track_label = true;

    // Genes (GeneControl): the gene last shown in the gene window.
    std::string gene_name;
};
