# The Debian package (`cpack -G DEB` in the build folder) and the files that
# make the install a desktop program: metainfo, manual pages, bash completion
# and the Debian copyright and changelog. The programs, the desktop file and
# the icons are installed by their own folders.
if(WIN32 OR CMAKE_CROSSCOMPILING)
  return()
endif()
include(GNUInstallDirs)
find_program(KELVARIN_GZIP gzip REQUIRED)

# The day PROJECT_VERSION was released; packaging/debian/changelog's top entry
# carries the same version and day.
set(KELVARIN_RELEASE_DATE 2026-12-18)
# Kelvarin has no mail address of its own yet: until it does, one under the
# reserved .invalid domain, which nobody receives, rather than anybody's.
set(KELVARIN_MAINTAINER "Kelvarin maintainers <maintainers@kelvarin.invalid>")
# Nor has it a host for the AppStream screenshot (docs/kelvarin.png): the
# metainfo names none unless a distributor that publishes the picture gives
# its address here; software centres fetch it, the package does not.
set(KELVARIN_SCREENSHOT_URL "" CACHE STRING "Where the AppStream screenshot (docs/kelvarin.png) is published")
if(KELVARIN_SCREENSHOT_URL)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/metainfo/screenshots.xml.in KELVARIN_SCREENSHOTS)
  string(CONFIGURE "${KELVARIN_SCREENSHOTS}" KELVARIN_SCREENSHOTS @ONLY)
else()
  set(KELVARIN_SCREENSHOTS "")
endif()

set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(metainfo ${packaging_out}/example.kelvarin.Kelvarin.metainfo.xml)
configure_file(${packaging_src}/metainfo/example.kelvarin.Kelvarin.metainfo.xml.in ${metainfo} @ONLY)

# Debian wants manuals and the changelog compressed, without a timestamp.
set(compressed)
function(kelvarin_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${target}.plain
    COMMAND ${KELVARIN_GZIP} -9nf ${target}.plain
    COMMAND ${CMAKE_COMMAND} -E rename ${target}.plain.gz ${target}
    DEPENDS ${source}
    VERBATIM)
  set(compressed ${compressed} ${target} PARENT_SCOPE)
endfunction()

set(manuals)
foreach(page kelvarin kelvarin-snapshot kelvarin-xyz)
  configure_file(${packaging_src}/man/${page}.1.in ${packaging_out}/man/${page}.1 @ONLY)
  kelvarin_gzip(${packaging_out}/man/${page}.1 ${packaging_out}/man1/${page}.1.gz)
  list(APPEND manuals ${packaging_out}/man1/${page}.1.gz)
endforeach()
kelvarin_gzip(${packaging_src}/debian/changelog ${packaging_out}/changelog.gz)
add_custom_target(kelvarin_packaging_files ALL DEPENDS ${compressed})

install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_src}/completion/kelvarin-snapshot
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${packaging_src}/debian/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvarin)

# cpack builds what the package holds and nothing more: installing no longer
# builds `all`, which holds every test and benchmark, and cpack's first step
# builds the installed targets.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(kelvarin_installed)
add_dependencies(kelvarin_installed kelvarin kelvarin-snapshot kelvarin-xyz kelvarin_packaging_files)
set(CPACK_INSTALL_COMMANDS "${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target kelvarin_installed")
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kelvarin developers")
set(CPACK_PACKAGE_CONTACT ${KELVARIN_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# And, as Debian's dh_strip does, without the compilers' .comment notes.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_comments.cmake)
set(CPACK_KELVARIN_OBJCOPY ${CMAKE_OBJCOPY})

include(${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_member_modes.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVARIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, never linked: Liberation Sans, which fontconfig gives for
# the label's "Arial". Mesa's drivers come with libglx0, which the linked
# libraries bring in. Qt's Wayland platform plugin is wanted only on Wayland
# (the X one comes with libqt6gui6), where the viewer otherwise runs through
# Xwayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[desktop viewer of built-in molecules as ball models
Kelvarin shows one of fourteen built-in molecules - phospholipids, fatty
acids, a triglyceride, steroids, vitamins C and E, hyaluronic acid, sucrose,
urea and water - as a lit ball model inside a coloured room. The arrow keys
turn the molecule, the mouse buttons move the camera in and out, and R
starts and stops continuous turning.

The package also holds two command-line tools: kelvarin-snapshot draws a
view offscreen into a PNG file, and kelvarin-xyz writes the molecules as XYZ
for other chemistry programs.]=])

include(CPack)
