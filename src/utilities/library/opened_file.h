#pragma once
// One contact-matrix file as a window uses it: its resolutions read once, and each resolution opened on
// first need and then kept, so that drawing, pointer handlers and the whole-genome map share one reader.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"

namespace library {

class OpenedFile {
  public:
    // Reads the resolutions; every failure of the reader propagates.
    explicit OpenedFile(std::string path);

    const std::string& path() const { return _path; }
    // Bin sizes as decimal texts, ascending.
    const std::vector<std::string>& resolutions() const { return _resolutions; }

    // The file at that resolution; every failure to open it propagates.
    std::shared_ptr<const cooler::Cooler> at(const std::string& res);
    // The same, or none when a multi-resolution file lacks that resolution (see library::check_res).
    std::shared_ptr<const cooler::Cooler> check_res(const std::string& res);
    // The resolution a whole-genome map is drawn at: a single-resolution file's own bin size; for an .mcool
    // its 1 Mb level when present, else the finest level whose map stays under 5,000 bins, else the coarsest.
    std::string whole_genome_res();

  private:
    std::string _path;
    std::vector<std::string> _resolutions;
    std::map<std::string, std::shared_ptr<const cooler::Cooler>> _levels;
};

}  // namespace library
