# Run by cpack on the finished zip: cpack writes each entry with its file's
# time, in the builder's time zone, and its owner's ids, so the zip is packed
# again from the staged files: sorted, every file at SOURCE_DATE_EPOCH, as
# DOS times in UTC, without the extra fields that carry owners and times.
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds")
endif()
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  # The staged files are in the folder the zip holds them in.
  get_filename_component(staged ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
  file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE ${staged} ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT entries)
  foreach(entry ${entries})
    execute_process(COMMAND touch -d @${epoch} ${entry} WORKING_DIRECTORY ${staged} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(REMOVE ${package})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${CPACK_KELVARIN_ZIP} -q -X -9 ${package} ${entries}
    WORKING_DIRECTORY ${staged} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
