# The Windows release: kelvarin.exe, stripped, and a short README in
# kelvarin-VERSION-windows-x86_64.zip; `cmake --build BUILD --target package`
# in the cross build makes it.

# The program sits at the top of the zip's folder, not in bin/.
set(CMAKE_INSTALL_BINDIR .)

configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
               ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VENDOR Kelvarin)
set(CPACK_PACKAGE_FILE_NAME ${KELVARIN_WINDOWS_PACKAGE_NAME})
set(CPACK_STRIP_FILES ON)
include(CPack)
