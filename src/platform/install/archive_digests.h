#pragma once
// The SHA-256 digests of the installation's archives, listed by the build in a file beside them in the
// download folder, in the format of sha256sum ("<64 hex digits>  <file name>", or " *" before the name).
#include <QByteArray>
#include <QString>
#include <map>

namespace install {

// The name of the digest list in the download folder.
inline constexpr const char* digest_list_name = "SHA256SUMS";

// File name -> digest as 64 lower-case hex digits. Blank lines are skipped; throws InstallError for any
// other line that is not a digest and a name.
std::map<QString, QByteArray> parse_digest_list(const QByteArray& text);

// The digest the list gives `file_name`; throws InstallError when it gives none.
QByteArray listed_digest(const std::map<QString, QByteArray>& digests, const QString& file_name);

}  // namespace install
