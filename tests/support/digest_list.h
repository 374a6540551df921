#pragma once
// The SHA256SUMS a download folder serves beside its archives, written as the build writes it.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QStringList>

#include "support/file_tree.h"

inline QByteArray sha256_hex(const QByteArray& content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// One line per file of `names` present in `folder`.
inline QByteArray digest_list(const QString& folder,
                              const QStringList& names = {"models.zip", "gene_database.zip"}) {
    QByteArray list;
    for (const QString& name : names)
        if (QFile::exists(QDir(folder).filePath(name)))
            list += sha256_hex(read_all(QDir(folder).filePath(name))) + "  " + name.toUtf8() + "\n";
    return list;
}

inline void write_digest_list(const QString& folder) {
    write_all(QDir(folder).filePath("SHA256SUMS"), digest_list(folder));
}
