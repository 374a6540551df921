#pragma once
// The pointer over the two Reconstruction figures: the cursor tells the heat map from the annotation band,
// and a double-click on a drawn gene opens its window.
class CntlrContext;
class GeneControl;
class QScrollArea;
class SvrCanvas;
class SvrNavigation;
namespace plot {
class FigureCanvas;
struct MouseEvent;
}  // namespace plot

class SvrPointer {
  public:
    SvrPointer(CntlrContext& context, const SvrCanvas& canvas, const SvrNavigation& navigation,
               GeneControl& genes)
        : _ctx(context), _canvas(canvas), _navigation(navigation), _genes(genes) {}

    // Routes the pointer events of figure `number`, shown in `area`, to its handlers while it is on show.
    void watch(plot::FigureCanvas* canvas, QScrollArea* area, int number);
    void _on_press1(const plot::MouseEvent& event);
    void _on_press2(const plot::MouseEvent& event);
    void _on_move1(const plot::MouseEvent& event);
    void _on_move2(const plot::MouseEvent& event);

  private:
    void set_pointer_cursor(const plot::MouseEvent& event, int number);
    // The double-click over an annotation band of figure `number`: opens the gene drawn there.
    void open_gene_at(const plot::MouseEvent& event, int number);

    CntlrContext& _ctx;
    const SvrCanvas& _canvas;
    const SvrNavigation& _navigation;
    GeneControl& _genes;
};
