/*
 * Unpacks in two passes over one open archive: the first puts each entry through check_entry, the
 * second creates folders and files. Names are judged as they stand in the archive, before they are
 * joined to the target folder.
 */
#include "platform/install/safe_unzip.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <string_view>

#include "platform/install/install_error.h"
#include "platform/install/zip_archive.h"

namespace install {
namespace {

// Tests the name part by part between slashes. "a/../b" is refused for its middle part, while
// "a..b/c" passes because only a whole part equal to ".." counts.
bool stays_inside(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // A backslash would become a separator on other systems; "C:" names a drive.
    if (name.find('\\') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        // When no slash is left, find gives npos and min turns it into the end of the name, so the
        // last part is tested too; `begin` then passes the size and the loop ends.
        const std::size_t end = std::min(name.find('/', begin), name.size());
        if (name.substr(begin, end - begin) == "..") return false;
        begin = end + 1;
    }
    return true;
}

void check_entry(const ZipArchive::Entry& entry, const QString& archive_name) {
    const QString name = QString::fromStdString(entry.name);
    if (!stays_inside(entry.name)) {
        throw InstallError(QString("The archive %1 holds an entry outside its folder: %2.")
                               .arg(archive_name, name)
                               .toStdString());
    }
    if (entry.is_special) {
        throw InstallError(QString("The archive %1 holds a link or special file: %2.")
                               .arg(archive_name, name)
                               .toStdString());
    }
}

void make_folder(const QString& path) {
    // mkpath also succeeds for a folder that already exists, so entries may share parents.
    if (!QDir().mkpath(path))
        throw InstallError(QString("Cannot create the folder %1.").arg(path).toStdString());
}

}  // namespace

void unpack_zip(const QString& archive_path, const QString& target_folder) {
    const ZipArchive archive(archive_path);
    const QString archive_name = QFileInfo(archive_path).fileName();
    const std::int64_t count = archive.entry_count();
    for (std::int64_t i = 0; i < count; ++i) check_entry(archive.entry(i), archive_name);

    const QDir target(target_folder);
    for (std::int64_t i = 0; i < count; ++i) {
        const ZipArchive::Entry entry = archive.entry(i);
        const QString path = target.filePath(QString::fromStdString(entry.name));
        if (entry.is_directory) {
            make_folder(path);
        } else {
            // An archive need not list its folders, or may list them after their files, so each
            // file sees to its own parent.
            make_folder(QFileInfo(path).path());
            archive.extract(i, path);
        }
    }
}

}  // namespace install
