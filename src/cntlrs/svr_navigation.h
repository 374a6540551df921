#pragma once
// The query bar of the Reconstruction window and what moves it: the chromosome boxes, the strands, an SV
// picked from the list, zoom (the extension), the triangle view, keys and the size of figure 2.
#include <cstdint>
#include <optional>
#include <string>

#include "cntlrs/svr_sv_list.h"

class CntlrContext;
class DisplayControl;
class QKeyEvent;
class QString;
class SvrView;

class SvrNavigation {
  public:
    SvrNavigation(CntlrContext& context, DisplayControl& display) : _ctx(context), _display(display) {}

    void connect();
    void _get_chr1(int index);
    void _get_chr2(int index);
    void set_str1();
    void set_str2();
    void import_sv_list();
    void get_sv_bp();
    void _zoom_in();
    void _zoom_out();
    void _set_tri_mode();
    void _key_event(QKeyEvent* event);
    void set_fig2_size();

    // A breakpoint field as the figure builder takes it: "0" when empty, else its position.
    std::string breakpoint(int chr_num) const;
    // The extension field's base pairs; nothing when empty. Throws InputError unless a positive whole number.
    std::optional<std::int64_t> extension() const;

    // The SV last picked from the list, whose type the info panel names while it is the one drawn.
    std::optional<svr_sv_list::PickedSv> picked_sv;

  private:
    SvrView& view() const;
    // Makes `name` (picked in a chromosome box) the `chosen` chromosome and draws it afresh.
    void _choose_chr(std::string& chosen, const QString& name);
    // Sets a strand from its button and redraws what is shown.
    void set_strand(int which);
    // Zooms by changing the extension: in divides it by the chosen factor, out multiplies it.
    void zoom(bool in);

    CntlrContext& _ctx;
    DisplayControl& _display;
};
