#pragma once
// The shell: wires the nine main objects, prepares the shared state at start and moves the user
// between the entrance window and the two mode windows.
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <memory>

class AbsCntlr;
class AbsModel;
class AbsView;
class MainModel;
class MainView;
class SvdCntlr;
class SvdModel;
class SvdView;
class SvrCntlr;
class SvrModel;
class SvrView;
namespace install {
class DownloadThread;
class ProgressThread;
}  // namespace install

class MainCntlr : public QObject {
    Q_OBJECT
  public:
    MainCntlr();
    ~MainCntlr() override;

    void set_dual_mode_model(SvdModel* svd_model, SvrModel* svr_model);
    void set_dual_mode_view(SvdView* svd_view, SvrView* svr_view);
    void set_dual_mode_cntlr(SvdCntlr* svd_cntlr, SvrCntlr* svr_cntlr);
    void set_model(MainModel* model);
    void set_view(MainView* view);
    void launch();

    QString svd_mode_status = "Off";
    QString svr_mode_status = "Off";

  public slots:
    // One tick of the installation: shows the share of the archives downloaded so far.
    void set_progress_value(int value);
    // The download worker's report: its success text starts the unpacking, anything else is the reason
    // it failed.
    void close_progress_bar(const QString& status);

  private:
    struct Mode {
        AbsModel* model;
        AbsView* view;
        AbsCntlr* cntlr;
        QString* status;
    };

    void launch_svd_mode();
    void launch_svr_mode();
    // Opens call `call` of Discovery's genome scan in Reconstruction, the whole scan list in its SV list box.
    void open_scan_call(int call);
    // Opens `target`, carries the other mode's file across when the target has none, closes `other`.
    void open_mode(const Mode& target, const Mode& other);
    // Downloads and unpacks the models and the gene database when either is missing.
    void start_first_run_installation();
    // Unpacks the downloaded archives off the GUI thread.
    void install_downloads();
    void finish_installation();
    // Reports why the installation failed; the next start tries again since a folder is still missing.
    void fail_installation(const QString& reason);
    void stop_workers();

    MainModel* model = nullptr;
    MainView* view = nullptr;
    SvdModel* svd_model = nullptr;
    SvdView* svd_view = nullptr;
    SvdCntlr* svd_cntlr = nullptr;
    SvrModel* svr_model = nullptr;
    SvrView* svr_view = nullptr;
    SvrCntlr* svr_cntlr = nullptr;

    std::unique_ptr<install::ProgressThread> pg_thread;
    std::unique_ptr<install::DownloadThread> dl_thread;
    int dp = 0;
    qint64 download_total = 0;
    // The reason unpacking failed, empty when it succeeded.
    QFutureWatcher<QString> installing;
};
