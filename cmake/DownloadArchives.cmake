# The two archives the first run installs, packed from the repository into CORVEX_DOWNLOAD_FOLDER,
# the application's default download folder: models.zip from models/, gene_database.zip from the
# annotation sources in data/ through tools/build_gene_database.sh, and SHA256SUMS with their digests.
set(pack_folder ${PROJECT_SOURCE_DIR}/cmake/pack_folder.cmake)

# Any file added to or removed from models/ repacks the archive: the list is re-globbed at every build
# and written to a file that changes only when the list does.
file(GLOB_RECURSE model_files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/models/*)
string(JOIN "\n" model_list ${model_files})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/models.files CONTENT "${model_list}")
add_custom_command(OUTPUT ${CORVEX_DOWNLOAD_FOLDER}/models.zip
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${PROJECT_SOURCE_DIR}/models -DARCHIVE=${CORVEX_DOWNLOAD_FOLDER}/models.zip
          -P ${pack_folder}
  DEPENDS ${model_files} ${PROJECT_BINARY_DIR}/models.files ${pack_folder}
  COMMENT "Packing models.zip")

file(GLOB_RECURSE annotation_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.gz)
set(gene_staging ${PROJECT_BINARY_DIR}/gene_database_staging)
add_custom_command(OUTPUT ${CORVEX_DOWNLOAD_FOLDER}/gene_database.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${gene_staging}
  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/build_gene_database.sh ${gene_staging}/gene_database
          --importer $<TARGET_FILE:annotation_import>
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${gene_staging}/gene_database -DARCHIVE=${CORVEX_DOWNLOAD_FOLDER}/gene_database.zip
          -P ${pack_folder}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${gene_staging}
  DEPENDS annotation_import ${annotation_sources} ${PROJECT_SOURCE_DIR}/tools/build_gene_database.sh ${pack_folder}
  COMMENT "Building and packing gene_database.zip")

# Their SHA-256 digests beside them, which the installation checks every download against.
add_custom_command(OUTPUT ${CORVEX_DOWNLOAD_FOLDER}/SHA256SUMS
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${CORVEX_DOWNLOAD_FOLDER} -DFILES=models.zip,gene_database.zip
          -P ${PROJECT_SOURCE_DIR}/cmake/write_digests.cmake
  DEPENDS ${CORVEX_DOWNLOAD_FOLDER}/models.zip ${CORVEX_DOWNLOAD_FOLDER}/gene_database.zip
          ${PROJECT_SOURCE_DIR}/cmake/write_digests.cmake
  COMMENT "Writing SHA256SUMS of the archives")

add_custom_target(download_archives ALL
  DEPENDS ${CORVEX_DOWNLOAD_FOLDER}/models.zip ${CORVEX_DOWNLOAD_FOLDER}/gene_database.zip
          ${CORVEX_DOWNLOAD_FOLDER}/SHA256SUMS)
