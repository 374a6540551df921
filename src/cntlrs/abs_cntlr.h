#pragma once
// Shared part of the two mode controllers: the state both modes keep and the handlers that behave
// alike in both windows. Each mode supplies the drawing and navigation operations.
#include <cstdint>
#include <optional>
#include <string>

class AbsModel;
class AbsView;

class AbsCntlr {
public:
    virtual ~AbsCntlr();

    virtual void set_model(AbsModel* model);
    virtual void set_view(AbsView* view);
    // Shows the mode window.
    virtual void launch();
    // Accepts a newly chosen contact-matrix file and plots it; an empty path does nothing.
    virtual void check_cooler_file(const std::string& path);

    // Read and written by the shell when switching modes.
    std::optional<std::string> file_path;
    std::string genome;

protected:
    AbsCntlr();
    // Redraws figure 1: 0 when drawn (or declined), -1/-2 when a balancing column is missing.
    virtual int _plot() = 0;
    virtual void _set_button(bool status) = 0;

    AbsModel* _model = nullptr;
    AbsView* _view = nullptr;
};
