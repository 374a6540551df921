#pragma once
// A zip archive opened read-only through libzip, with the entry facts the safe unpacker checks.
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

struct zip;

namespace install {

class ZipArchive {
  public:
    struct Entry {
        std::string name;
        bool is_directory = false;
        // A symbolic link, device or pipe: anything that is neither a plain file nor a folder.
        bool is_special = false;
    };

    // Throws InstallError when the file is missing, not a zip archive, or truncated.
    explicit ZipArchive(const QString& path);

    std::int64_t entry_count() const;
    Entry entry(std::int64_t index) const;
    // Writes the entry's content to `destination`; throws InstallError when the data are damaged.
    void extract(std::int64_t index, const QString& destination) const;

  private:
    struct Discard {
        void operator()(zip* archive) const;
    };

    QString name_;
    std::unique_ptr<zip, Discard> archive_;
};

}  // namespace install
