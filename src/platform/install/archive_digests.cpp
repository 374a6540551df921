/*
 * Turns the text of a digest list into a map and looks archives up in it. parse_digest_list goes
 * through the whole text before it returns, so one malformed line rejects the list, and
 * listed_digest makes a missing name an error rather than an empty digest.
 */
#include "platform/install/archive_digests.h"

#include <QList>

#include "platform/install/install_error.h"

namespace install {
namespace {

constexpr qsizetype kHexDigits = 64;

bool is_hex_digest(const QByteArray& word) {
    if (word.size() != kHexDigits) return false;
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

std::map<QString, QByteArray> parse_digest_list(const QByteArray& text) {
    std::map<QString, QByteArray> digests;
    int number = 0;
    for (QByteArray line : text.split('\n')) {
        ++number;
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        // The line is cut by position and not at blanks, so a file name may itself hold spaces. A
        // line that is too short yields a digest of the wrong size, which is_hex_digest refuses.
        const QByteArray digest = line.left(kHexDigits);
        const QByteArray separator = line.mid(kHexDigits, 2);
        const QString name = QString::fromUtf8(line.mid(kHexDigits + 2));
        if (!is_hex_digest(digest) || (separator != "  " && separator != " *") || name.isEmpty()) {
            throw InstallError(QString("Line %1 of %2 is not a SHA-256 digest and a file name.")
                                   .arg(number)
                                   .arg(digest_list_name)
                                   .toStdString());
        }
        // When a name is listed twice, the later digest replaces the earlier one.
        digests[name] = digest.toLower();
    }
    return digests;
}

QByteArray listed_digest(const std::map<QString, QByteArray>& digests, const QString& file_name) {
    const auto found = digests.find(file_name);
    if (found == digests.end()) {
        throw InstallError(
            QString("%1 lists no SHA-256 digest for %2.").arg(digest_list_name, file_name).toStdString());
    }
    return found->second;
}

}  // namespace install
