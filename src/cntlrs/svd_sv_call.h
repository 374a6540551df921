#pragma once
// The "Call SV" window of Discovery: the region, balance and cutoff the user gives, checked before the SV
// caller runs, and its report.
class CntlrContext;
class SvCallRunner;
class SvdView;

class SvdSvCall {
  public:
    explicit SvdSvCall(CntlrContext& context) : _ctx(context) {}

    // Connects the window's buttons and makes the runner, which belongs to the window.
    void connect();
    void open_sv_window();
    void close_sv_window();
    void call_sv();

  private:
    SvdView& view() const;

    CntlrContext& _ctx;
    SvCallRunner* _sv_runner = nullptr;  // belongs to the window
};
