#pragma once
// The steps of a mode controller that its shared collaborators call back: only the mode knows how to draw,
// which controls it has and what a new file or assembly means to it.
#include <string>
#include <vector>

// What redrawing figure 1 came to: drawn (or declined by the user), refused because the file lacks the
// normalisation's column (the user was told), or failed (reported).
enum class PlotOutcome { Drawn, MissingColumn, Failed };

class ModeSteps {
  public:
    // Accepts a newly chosen contact-matrix file and plots it; an empty path does nothing.
    virtual void check_cooler_file(const std::string& path) = 0;
    // Redraws figure 1.
    virtual PlotOutcome _plot() = 0;
    // Redraws the reconstructed map; nothing in Discovery.
    virtual void _reconstruct() = 0;
    // Enables or disables the mode's region controls.
    virtual void _set_button(bool status) = 0;
    // The gene names the add-gene window offers.
    virtual std::vector<std::string> _get_gene_list() = 0;
    // The window's own reset after an assembly change.
    virtual void _reset_mode_state() = 0;
    // The bound an empty coordinate field stands for.
    virtual std::string _empty_bound() const = 0;
    // Refills the mode's gene box, if it has one, from the current gene list (oncogenes coloured or not).
    virtual void _fill_gene_box(bool colour_oncogenes) = 0;
    // The mode's own steps once a new file is open, before it is drawn.
    virtual void _file_opened() = 0;

  protected:
    ~ModeSteps() = default;
};
