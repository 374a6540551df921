/*
 * Installs in two phases over the same list: unpack_all fills a staging folder and checks what
 * came out, then move_into_place renames one top folder after another. Cleanup hangs on
 * destructors, so it happens after success and after an exception alike: QTemporaryDir deletes the
 * staging tree, and a local guard deletes the archives.
 */
#include "platform/install/archive_installer.h"

#include <QDir>
#include <QTemporaryDir>

#include "platform/install/install_error.h"
#include "platform/install/safe_unzip.h"

namespace install {
namespace {

void unpack_all(const QDir& home, const std::vector<Archive>& archives, const QDir& staging) {
    for (const Archive& archive : archives) {
        unpack_zip(home.filePath(archive.file_name), staging.path());
        // An archive can unpack without error and still hold some other folder; finding out here
        // stops the run before the first installed folder is touched.
        if (!QFileInfo(staging.filePath(archive.folder)).isDir()) {
            throw InstallError(QString("The archive %1 holds no folder %2.")
                                   .arg(archive.file_name, archive.folder)
                                   .toStdString());
        }
    }
}

// The old folder goes into `replaced`, which is deleted with the staging folder.
void move_into_place(const QDir& home, const QString& folder, const QDir& unpacked, const QDir& replaced) {
    const QString installed = home.filePath(folder);
    // The old folder has to leave first, because QDir::rename does not replace an existing target.
    if (QFileInfo::exists(installed) && !QDir().rename(installed, replaced.filePath(folder))) {
        throw InstallError(QString("Cannot replace the folder %1.").arg(installed).toStdString());
    }
    if (!QDir().rename(unpacked.filePath(folder), installed)) {
        throw InstallError(QString("Cannot move the folder %1 into place.").arg(installed).toStdString());
    }
}

}  // namespace

void install_archives(const QString& home_path, const std::vector<Archive>& archives) {
    const QDir home(home_path);
    // Set up before the staging folder, so that the archives are also removed when creating that
    // folder fails.
    struct RemoveArchives {
        const QDir& home;
        const std::vector<Archive>& archives;
        ~RemoveArchives() { remove_archives(home, archives); }
    } remove_at_end{home, archives};

    // Staging lies inside the home folder so that the moves can be plain renames on one file
    // system instead of copies.
    const QTemporaryDir staging_folder(home.filePath(".installing-XXXXXX"));
    if (!staging_folder.isValid()) {
        throw InstallError(QString("Cannot create a temporary folder in %1.").arg(home_path).toStdString());
    }
    const QDir unpacked(staging_folder.filePath("unpacked"));
    const QDir replaced(staging_folder.filePath("replaced"));
    if (!QDir().mkpath(unpacked.path()) || !QDir().mkpath(replaced.path())) {
        throw InstallError(QString("Cannot create a temporary folder in %1.").arg(home_path).toStdString());
    }
    unpack_all(home, archives, unpacked);
    for (const Archive& archive : archives) move_into_place(home, archive.folder, unpacked, replaced);
    QDir(home.filePath("__MACOSX")).removeRecursively();
}

}  // namespace install
