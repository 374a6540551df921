#pragma once
// Shared part of the two mode controllers: the view state both modes keep, the collaborators that handle
// what behaves alike in both windows (files, assembly, resolution, colour scale, display, genes, tracks and
// loops), and the operations each mode supplies.
#include <optional>
#include <string>
#include <vector>

#include "cntlrs/assembly_control.h"
#include "cntlrs/cntlr_context.h"
#include "cntlrs/colour_control.h"
#include "cntlrs/display_control.h"
#include "cntlrs/file_control.h"
#include "cntlrs/gene_control.h"
#include "cntlrs/mode_steps.h"
#include "cntlrs/resolution_control.h"
#include "cntlrs/track_control.h"
#include "cntlrs/view_state.h"

class AbsModel;
class AbsView;
class QKeyEvent;

class AbsCntlr : protected ModeSteps {
  public:
    virtual ~AbsCntlr();

    virtual void set_model(AbsModel* model);
    virtual void set_view(AbsView* view);
    // Shows the mode window.
    virtual void launch();
    // Accepts a newly chosen contact-matrix file and plots it; an empty path does nothing. A file that
    // cannot be read is reported and leaves the open file and the figure as they were.
    void check_cooler_file(const std::string& path) override;
    // Switches the assembly and draws the open file again under it; the shell calls it to carry one mode's
    // assembly over, the menu entries through the assembly handlers.
    void set_genome(const std::string& chosen);

    // Whether the user picked the assembly in the menu for the file at `path`; a window taking the file over
    // keeps that pick instead of taking the assembly from the file.
    bool assembly_picked_for(const std::string& path) const;
    void keep_assembly_for(const std::string& path);

    // The open file's path; refuses (InputError) when no file is open, so that no step reads a closed one.
    const std::string& open_file() const;

  protected:
    ViewState _state;

  public:
    // Read and written by the shell when switching modes.
    std::optional<std::string>& file_path = _state.file_path;
    std::string& genome = _state.genome;

  protected:
    AbsCntlr() = default;

    // The operations below do nothing until a mode gives them a meaning.
    void _reconstruct() override {}
    virtual void _get_chr1(int index) { (void)index; }
    virtual void _get_chr2(int index) { (void)index; }
    std::vector<std::string> _get_gene_list() override { return {}; }
    virtual void _zoom_in() {}
    virtual void _zoom_out() {}
    virtual void _set_tri_mode() {}
    virtual void _save_fig() {}
    virtual void _key_event(QKeyEvent* event) { (void)event; }
    void _reset_mode_state() override {}
    std::string _empty_bound() const override { return "0"; }
    void _fill_gene_box(bool colour_oncogenes) override { (void)colour_oncogenes; }
    void _file_opened() override {}
    void _quit_app();

    CntlrContext _ctx{_state, *this};
    AssemblyControl _assembly{_ctx};
    DisplayControl _display{_ctx};
    ResolutionControl _resolution{_ctx, _display};
    FileControl _files{_ctx, _assembly, _resolution};
    ColourControl _colour{_ctx};
    GeneControl _genes{_ctx};
    TrackControl _tracks{_ctx};

  private:
    // The connections of the handlers every mode supplies: figure, view, chromosome boxes and keys.
    void _connect_mode_handlers();
};
