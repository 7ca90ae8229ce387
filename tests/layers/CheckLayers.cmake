# The layers of the code, lowest first: each folder may include its own headers and those of the
# folders listed for it, which all come before it, so no two folders can reach each other. Run as
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# over the sources and each folder's CMakeLists.txt; every include or library outside the table
# is named and the run fails.

cmake_minimum_required(VERSION 3.25)

set(platform_all platform/system platform/db platform/zip platform/word platform/gui platform/report)

set(layers
  platform/system platform/db platform/zip platform/word platform/gui platform/report
  data components reports registers companies workplaces hazards shell converter starter app)

set(may_include_platform/system "")
set(may_include_platform/db platform/system)
set(may_include_platform/zip platform/system)
set(may_include_platform/word platform/system)
set(may_include_platform/gui platform/system)
set(may_include_platform/report platform/system platform/word)
# No widgets below the windows: data measures text through the report engine's canvas only.
set(may_include_data platform/system platform/db platform/zip platform/word platform/report)
set(may_include_components ${platform_all})
set(may_include_reports ${platform_all} data components)
set(may_include_registers ${platform_all} data components reports)
set(may_include_companies ${platform_all} data components reports registers)
set(may_include_workplaces ${platform_all} data components reports registers companies)
set(may_include_hazards ${platform_all} data components reports registers companies workplaces)
# The main window opens every work window; the work windows reach it only through
# platform/gui/MainWindowLink.h.
set(may_include_shell ${platform_all} data components reports registers companies workplaces hazards)
set(may_include_converter ${platform_all} data)
# The build tool that writes the starter set takes the converter's built-in limit values.
set(may_include_starter ${platform_all} data converter)
set(may_include_app ${platform_all} data components reports registers companies workplaces hazards shell converter)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Usage: cmake -DSOURCE_DIR=<source tree> -P CheckLayers.cmake")
endif()

set(faults 0)
macro(fault text)
  message("${text}")
  math(EXPR faults "${faults} + 1")
endmacro()

# The table itself is a chain: every folder a folder may include is listed before it.
set(seen "")
foreach(folder IN LISTS layers)
  foreach(lower IN LISTS may_include_${folder})
    if(NOT lower IN_LIST seen)
      fault("The table lets ${folder} include ${lower}, which is not below it")
    endif()
  endforeach()
  list(APPEND seen ${folder})
endforeach()

# The table's folder a path lies in, or empty: "platform/gui/FormBase.h" lies in platform/gui.
function(folder_of path result)
  set(found "")
  foreach(folder IN LISTS layers)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/")
      set(found ${folder})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS layers)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.inc)
  foreach(source IN LISTS sources)
    folder_of("${source}" owner)
    if(NOT owner STREQUAL folder)
      continue() # a subfolder that is a layer of its own (platform/gui under platform)
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      folder_of("${header}" target)
      if(target STREQUAL folder OR (target AND target IN_LIST may_include_${folder}))
        continue()
      endif()
      if(NOT target)
        set(target "a folder outside the layers")
      endif()
      fault("${source} includes ${header}: ${folder} may not include ${target}")
    endforeach()
  endforeach()

  # The libraries of the folder's own target, as one folder each (platform_gui is platform/gui).
  set(lists ${SOURCE_DIR}/${folder}/CMakeLists.txt)
  if(EXISTS ${lists})
    file(READ ${lists} text)
    string(REGEX MATCHALL "risk_library\\([^)]*\\)" calls "${text}")
    foreach(call IN LISTS calls)
      string(REGEX REPLACE "^risk_library\\(([^)]*)\\)$" "\\1" arguments "${call}")
      string(REGEX REPLACE "[ \t\r\n]+" ";" arguments "${arguments}")
      list(FILTER arguments EXCLUDE REGEX "^$|::|^DEPENDS$")
      list(POP_FRONT arguments library)
      foreach(dependency IN LISTS arguments)
        string(REPLACE "_" "/" target "${dependency}")
        if(NOT target IN_LIST may_include_${folder})
          fault("${library} depends on ${dependency}: ${folder} may not use ${target}")
        endif()
      endforeach()
    endforeach()
  endif()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} reference(s) against the layers")
endif()
