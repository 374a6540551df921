#pragma once
// The genome assembly of one mode window: the Assembly menu, the assembly taken from a newly opened file, and
// the reset of the window when the assembly changes.
#include <optional>
#include <string>

#include "utilities/library/genome.h"

class CntlrContext;

class AssemblyControl {
  public:
    explicit AssemblyControl(CntlrContext& context) : _ctx(context) {}

    void connect();
    // Switches the assembly and draws the open file again under it.
    void set_genome(const std::string& chosen);
    void _set_hg38();
    void _set_hg19();
    void _set_mm10();
    // A newly chosen file at `path`: switches to the one known assembly whose chromosomes it has, and says so
    // in the status line; with none, keeps the current one and warns there that genes may be misplaced. A
    // file for which the user picked the assembly in the menu keeps that pick.
    void _take_assembly_of(const std::string& path, const library::FileChroms& chroms);

    // Whether the user picked the assembly in the menu for the file at `path`; a window taking the file over
    // keeps that pick instead of taking the assembly from the file.
    bool picked_for(const std::string& path) const { return _picked_for == path; }
    void keep_pick_for(const std::string& path) { _picked_for = path; }

  private:
    // The user's pick in the Assembly menu: switches, and warns when the open file's chromosomes disagree.
    void _set_genome_action(const std::string& chosen);
    void _reset_genome(const std::string& new_genome);
    void _reset_labels();
    // Removes the chosen genes that the assembly's gene list lacks, and says which.
    void _drop_genes_unknown_to(const std::string& assembly);

    CntlrContext& _ctx;
    // The file for which the user picked the assembly in the menu: reopening it keeps that pick.
    std::optional<std::string> _picked_for;
};
