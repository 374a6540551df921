#pragma once
// The files of one mode window: the contact-matrix file (chosen, dropped or carried over), signal tracks and
// loop lists, and what the open file holds (its chromosomes and resolutions).
#include <string>
#include <vector>

#include "cntlrs/skipped_notice.h"

class AssemblyControl;
class CntlrContext;
class QDropEvent;
class QEvent;
class ResolutionControl;

class FileControl {
  public:
    FileControl(CntlrContext& context, AssemblyControl& assembly, ResolutionControl& resolution)
        : _ctx(context), _assembly(assembly), _resolution(resolution) {}

    void connect();
    // Opens the contact-matrix file at `path` and plots it. A file that cannot be read is reported and leaves
    // the open file and the figure as they were.
    void open(const std::string& path);
    void _import_bw_file();
    void _import_loop_file();
    bool _drag_event(QEvent* event);
    bool _drop_event(QDropEvent* event);

    // Lists the open file's chromosomes in both boxes ("ALL" first when asked) and selects the current ones;
    // false when either is not listed.
    bool _fill_chrom_boxes(bool whole_genome_first) const;
    // A view on chrY in a file without it: says so, shows `fallback` in both boxes and returns true.
    bool _chr_y_missing(const std::string& fallback) const;
    // Tells the user what a figure was drawn without, each thing once while the same file is open.
    void _tell_skipped(const std::vector<Omission>& skipped);

  private:
    // Reads the loop list at `path` into the model; false when a line is not a loop.
    bool _read_loops(const std::string& path) const;

    CntlrContext& _ctx;
    AssemblyControl& _assembly;
    ResolutionControl& _resolution;
    SkippedNotice _skipped_notice;
};
