# Builds the MIME and desktop databases of the installed prefix again, so
# that QZ files are known and open with qzview (REVEDUDOD_DATADIR: the
# prefix's data folder). Missing tools are said, not fatal: the program
# starts qzview itself where the desktop cannot.
if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
foreach(step "update-mime-database;mime" "update-desktop-database;applications")
  list(GET step 0 tool)
  list(GET step 1 folder)
  find_program(tool_path ${tool})
  if(tool_path)
    message(STATUS "Updating: ${REVEDUDOD_DATADIR}/${folder}")
    execute_process(COMMAND ${tool_path} "${REVEDUDOD_DATADIR}/${folder}" RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "${tool} ${REVEDUDOD_DATADIR}/${folder} failed")
    endif()
  else()
    message(WARNING "${tool} is not installed: the desktop will not know QZ files from ${REVEDUDOD_DATADIR}")
  endif()
  unset(tool_path CACHE)
  unset(tool_path)
endforeach()
