# The Windows release: kelvarin.exe, stripped, and a short README in
# kelvarin-VERSION-windows-x86_64.zip; `cmake --build BUILD --target package`
# in the cross build makes it.

# The program sits at the top of the zip's folder, not in bin/.
set(CMAKE_INSTALL_BINDIR .)

# Built twice, the zip is the same to the byte: the linker writes no time
# stamp into the program (strip then writes SOURCE_DATE_EPOCH's, which
# source_date_epoch.cmake sets), and zip_entries.cmake packs the entries again
# in order, with the same time and without their owner.
add_link_options(-Wl,--no-insert-timestamp)
find_program(KELVARIN_ZIP zip REQUIRED)
set(CPACK_KELVARIN_ZIP ${KELVARIN_ZIP})
include(${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip_entries.cmake)

configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
               ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VENDOR Kelvarin)
set(CPACK_PACKAGE_FILE_NAME ${KELVARIN_WINDOWS_PACKAGE_NAME})
set(CPACK_STRIP_FILES ON)
include(CPack)
