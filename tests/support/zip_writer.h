#pragma once
// Writes small zip archives for tests with libzip, hostile ones included: entries named outside their
// folder and symbolic links, which no well-behaved packer makes.
#include <sys/stat.h>
#include <zip.h>

#include <QFile>
#include <QString>
#include <deque>
#include <stdexcept>
#include <string>

class ZipWriter {
  public:
    explicit ZipWriter(const QString& path) {
        int code = 0;
        archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (archive_ == nullptr) throw std::runtime_error("Cannot create the test archive.");
    }
    ~ZipWriter() {
        if (archive_ != nullptr) zip_discard(archive_);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Stored uncompressed, so a test can find the content's bytes in the archive and damage them.
    ZipWriter& file(const std::string& name, const std::string& content) {
        const zip_int64_t index = add(name, content);
        zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        return *this;
    }
    ZipWriter& folder(const std::string& name) {
        if (zip_dir_add(archive_, name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error(zip_strerror(archive_));
        return *this;
    }
    ZipWriter& symlink(const std::string& name, const std::string& target) {
        const zip_int64_t index = add(name, target);
        zip_file_set_external_attributes(archive_, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        return *this;
    }
    void close() {
        if (zip_close(archive_) < 0) throw std::runtime_error(zip_strerror(archive_));
        archive_ = nullptr;
    }

  private:
    zip_int64_t add(const std::string& name, const std::string& content) {
        const std::string& kept = contents_.emplace_back(content);
        zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            throw std::runtime_error(zip_strerror(archive_));
        }
        return index;
    }

    zip_t* archive_ = nullptr;
    std::deque<std::string> contents_;  // libzip reads the buffers only when the archive is closed
};
