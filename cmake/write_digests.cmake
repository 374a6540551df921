# cmake -DFOLDER=<dir> -DFILES=a.zip,b.zip -P write_digests.cmake
# Writes FOLDER/SHA256SUMS in sha256sum's format: each file's SHA-256 digest, two spaces, its name. The
# first-run installation keeps a downloaded archive only when its digest matches the one listed here.
string(REPLACE "," ";" FILES "${FILES}")
set(list "")
foreach(name IN LISTS FILES)
  file(SHA256 "${FOLDER}/${name}" digest)
  string(APPEND list "${digest}  ${name}\n")
endforeach()
file(WRITE "${FOLDER}/SHA256SUMS.tmp" "${list}")
file(RENAME "${FOLDER}/SHA256SUMS.tmp" "${FOLDER}/SHA256SUMS")
