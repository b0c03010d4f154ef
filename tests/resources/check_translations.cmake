# Fails when a .ts file holds a text left unfinished, obsolete or vanished, or
# when lupdate, run over the code as `make translations` runs it, would add or
# drop one: every marked text has its translation and every translation its text.
#   -DLUPDATE=… -DARGS=<lupdate arguments> -DTS_FILES=<list> -DWORK=<folder>
set(problems "")
function(find_leftovers file label out)
  file(READ "${file}" xml)
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<[a-z]*comment>[^<]*</[a-z]*comment>[^<]*)*<translation type=\"(unfinished|obsolete|vanished)\""
         found "${xml}")
  set(lines "")
  foreach(entry IN LISTS found)
    string(REGEX REPLACE "^<source>([^<]*)</source>.*type=\"([a-z]*)\"$" "  \\2: \\1" entry "${entry}")
    string(APPEND lines "${label}${entry}\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME)
  find_leftovers("${ts}" "${name} as checked in:" found)
  string(APPEND problems "${found}")
  file(COPY "${ts}" DESTINATION "${WORK}")
  execute_process(COMMAND "${LUPDATE}" ${ARGS} -ts "${WORK}/${name}" RESULT_VARIABLE rc
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    string(APPEND problems "lupdate failed on ${name} (${rc})\n")
  endif()
  find_leftovers("${WORK}/${name}" "${name} after lupdate:" found)
  string(APPEND problems "${found}")
endforeach()
if(problems)
  message(FATAL_ERROR "Translations not complete (run `make translations`, then translate in "
                      "Linguist):\n${problems}")
endif()
