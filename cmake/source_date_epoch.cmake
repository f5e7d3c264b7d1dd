# Two package builds of the same tree are byte for byte the same: every time
# in a package (the .deb's members, the zip's entries, the time stamp strip
# writes into the Windows program) is the changelog's top entry's, unless
# SOURCE_DATE_EPOCH is set already (as a Debian build sets it, from the same
# entry); set but empty is unset. cpack reads this before it packs.
find_program(KELVARIN_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
execute_process(
  COMMAND ${KELVARIN_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/packaging/debian/changelog -STimestamp
  OUTPUT_VARIABLE KELVARIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set(package_config ${PROJECT_BINARY_DIR}/package_config.cmake)
file(WRITE ${package_config}
  "if(\"\$ENV{SOURCE_DATE_EPOCH}\" STREQUAL \"\")\n"
  "  set(ENV{SOURCE_DATE_EPOCH} ${KELVARIN_SOURCE_DATE_EPOCH})\n"
  "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${package_config})
