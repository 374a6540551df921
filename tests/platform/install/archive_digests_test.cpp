/*
 * Checks that a checksum list is parsed into named digests that can be looked up by archive name,
 * and that one malformed line makes the whole list be refused with InstallError.
 */
#include "platform/install/archive_digests.h"

#include <gtest/gtest.h>

#include "platform/install/install_error.h"

namespace {

const QByteArray kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

TEST(ArchiveDigests, ReadsSha256sumLinesInTextAndBinaryMode) {
    // The blank line must add no entry, the upper-case digest must come back in lower case, and
    // neither the asterisk nor the carriage return may stay in the name.
    const auto digests = install::parse_digest_list(kDigest + "  models.zip\n\n" + kDigest.toUpper() +
                                                    " *gene_database.zip\r\n");
    ASSERT_EQ(digests.size(), 2u);
    EXPECT_EQ(install::listed_digest(digests, "models.zip"), kDigest);
    EXPECT_EQ(install::listed_digest(digests, "gene_database.zip"), kDigest);
    EXPECT_THROW(install::listed_digest(digests, "other.zip"), install::InstallError);
}

TEST(ArchiveDigests, RefusesLinesThatAreNotADigestAndAName) {
    // In turn: 63 digits, one space as separator, an empty name, 64 characters that are not
    // hexadecimal, and a web page.
    for (const QByteArray& line :
         {kDigest.left(63) + "  models.zip", kDigest + " models.zip", kDigest + "  ",
          QByteArray(64, 'g') + "  models.zip", QByteArray("<html>Not found</html>")}) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_THROW(install::parse_digest_list(kDigest + "  gene_database.zip\n" + line + "\n"),
                     install::InstallError);
    }
}

}  // namespace
