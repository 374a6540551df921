/*
 * Wraps libzip so that its handles are released by destructors and its errors become InstallErrors
 * naming the archive. The constructor opens the archive for the lifetime of the object; entry()
 * reads only what the archive records about an entry, while extract() opens its content. Both take
 * an index from 0 up to, but not including, entry_count().
 */
#include "platform/install/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <array>

#include "platform/install/install_error.h"

namespace install {
namespace {

// Lets a unique_ptr close the entry, also when extract() throws.
struct CloseEntry {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The text belongs to the error object, so it is copied before zip_error_fini releases it.
QString zip_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

// Discarding closes without writing anything back, which suits an archive opened only for reading.
void ZipArchive::Discard::operator()(zip* archive) const { zip_discard(archive); }

ZipArchive::ZipArchive(const QString& path) : name_(QFileInfo(path).fileName()) {
    int code = 0;
    // No ZIP_CHECKCONS: it refuses sound archives of common packers (libarchive's data descriptors).
    // A truncated archive has lost its end record and fails to open; damaged data fail their CRC.
    zip_t* raw = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (raw == nullptr) {
        throw InstallError(
            QString("The archive %1 cannot be read: %2.").arg(name_, zip_error_text(code)).toStdString());
    }
    archive_.reset(raw);
}

std::int64_t ZipArchive::entry_count() const { return zip_get_num_entries(archive_.get(), 0); }

ZipArchive::Entry ZipArchive::entry(std::int64_t index) const {
    const auto position = static_cast<zip_uint64_t>(index);
    // With this flag libzip guesses how the name was encoded and hands it back as UTF-8, which
    // QString::fromStdString expects.
    const char* name = zip_get_name(archive_.get(), position, ZIP_FL_ENC_GUESS);
    if (name == nullptr) {
        throw InstallError(QString("The archive %1 has an unreadable entry name.").arg(name_).toStdString());
    }
    Entry entry{name, false, false};
    // Zip marks a folder by a slash at the end of its name.
    entry.is_directory = !entry.name.empty() && entry.name.back() == '/';
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_.get(), position, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
        // Unix packers keep the file mode in the upper 16 bits. Attributes 0xA1FF0000 give mode
        // 0xA1FF and type 0xA000, a symbolic link. Type 0 means that the packer recorded none, and
        // the entry counts as ordinary.
        const mode_t type = (attributes >> 16) & S_IFMT;
        entry.is_special = type != 0 && type != S_IFREG && type != S_IFDIR;
    }
    return entry;
}

void ZipArchive::extract(std::int64_t index, const QString& destination) const {
    const auto position = static_cast<zip_uint64_t>(index);
    const std::unique_ptr<zip_file_t, CloseEntry> source(zip_fopen_index(archive_.get(), position, 0));
    const auto damaged = [&](const QString& why) {
        return InstallError(QString("The archive %1 is damaged: %2.").arg(name_, why).toStdString());
    };
    if (!source) throw damaged(QString::fromUtf8(zip_strerror(archive_.get())));
    QFile target(destination);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw InstallError(
            QString("Cannot write %1: %2.").arg(destination, target.errorString()).toStdString());
    }
    // Copying in pieces of 65536 bytes keeps memory use independent of the entry's size.
    std::array<char, 1 << 16> buffer{};
    zip_int64_t read = 0;
    // libzip checks the entry's CRC when the last byte has been read.
    while ((read = zip_fread(source.get(), buffer.data(), buffer.size())) > 0) {
        if (target.write(buffer.data(), read) != read) {
            throw InstallError(
                QString("Cannot write %1: %2.").arg(destination, target.errorString()).toStdString());
        }
    }
    // A negative count is a read or checksum failure, zero the normal end. What was written so far
    // stays on disk; install_archives drops it with its staging folder.
    if (read < 0) throw damaged(QString::fromUtf8(zip_file_strerror(source.get())));
}

}  // namespace install
