# Checks a source tree against the layers table of cmake/Layers.cmake. Run as
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# Every include (quoted or in angle brackets) of a project folder, every library a folder's
# CMakeLists.txt names (risk_library or target_link_libraries), every folder holding sources and
# every source file's kind must fit the table; each one that does not is named and the run fails.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layers.cmake)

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
foreach(folder IN LISTS RISK_LAYERS)
  foreach(lower IN LISTS RISK_MAY_INCLUDE_${folder})
    if(NOT lower IN_LIST seen)
      fault("The table lets ${folder} include ${lower}, which is not below it")
    endif()
  endforeach()
  list(APPEND seen ${folder})
endforeach()

# The table's folder a path lies in, or empty: "platform/gui/FormBase.h" lies in platform/gui.
function(folder_of path result)
  set(found "")
  foreach(folder IN LISTS RISK_LAYERS)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/")
      set(found ${folder})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# The top folders the table's folders lie in: platform for platform/gui.
set(top_folders "")
foreach(folder IN LISTS RISK_LAYERS)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(APPEND top_folders ${top})
endforeach()
list(REMOVE_DUPLICATES top_folders)

# Folders of the tree that hold sources lie in the table; tests, benchmarks and build folders may
# use every layer and are not checked.
file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(entry IN LISTS entries)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${entry} OR entry MATCHES "^\\.|^(tests|bench)$"
      OR EXISTS ${SOURCE_DIR}/${entry}/CMakeCache.txt OR entry IN_LIST top_folders)
    continue()
  endif()
  file(GLOB_RECURSE stray ${SOURCE_DIR}/${entry}/*.cpp ${SOURCE_DIR}/${entry}/*.h ${SOURCE_DIR}/${entry}/*.inc
    ${SOURCE_DIR}/${entry}/*.hpp ${SOURCE_DIR}/${entry}/*.cc ${SOURCE_DIR}/${entry}/*.cxx)
  if(stray)
    fault("${entry} holds sources but is not in the layers table (cmake/Layers.cmake)")
  endif()
endforeach()

# Within the table's top folders every source lies in a folder of the table and is a .cpp, .h or
# .inc file, the kinds the build and this check read.
foreach(top IN LISTS top_folders)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*)
  foreach(file IN LISTS files)
    if(file MATCHES "\\.(hpp|hh|hxx|cc|cxx|c\\+\\+|ipp|tpp)$")
      fault("${file} is not a .cpp, .h or .inc file")
    elseif(file MATCHES "\\.(cpp|h|inc)$")
      folder_of("${file}" owner)
      if(NOT owner)
        fault("${file} lies in no folder of the layers table")
      endif()
    endif()
  endforeach()
endforeach()

# A folder's libraries, as named in its CMakeLists.txt: risk_library's DEPENDS and every
# target_link_libraries, without keywords, imported targets and variables.
function(libraries_of lists result)
  file(READ ${lists} text)
  string(REGEX MATCHALL "(risk_library|target_link_libraries)\\([^)]*\\)" calls "${text}")
  set(found "")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^[a-z_]+\\(([^)]*)\\)$" "\\1" arguments "${call}")
    string(REGEX REPLACE "[ \t\r\n]+" ";" arguments "${arguments}")
    list(FILTER arguments EXCLUDE REGEX "^$|::|^\\$|^(DEPENDS|PRIVATE|PUBLIC|INTERFACE)$")
    list(POP_FRONT arguments library)
    foreach(dependency IN LISTS arguments)
      list(APPEND found "${library}:${dependency}")
    endforeach()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS RISK_LAYERS)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.inc)
  foreach(source IN LISTS sources)
    folder_of("${source}" owner)
    if(NOT owner STREQUAL folder)
      continue() # a subfolder that is a layer of its own (platform/gui under platform)
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*/[^>\"]*[>\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1;\\2" parts "${line}")
      list(GET parts 0 bracket)
      list(GET parts 1 header)
      folder_of("${header}" target)
      string(REGEX REPLACE "/.*" "" header_top "${header}")
      if(bracket STREQUAL "<" AND NOT target AND NOT header_top IN_LIST top_folders)
        continue() # a library's header: <QtCore/QString>, <gtest/gtest.h>
      endif()
      if(target STREQUAL folder OR (target AND target IN_LIST RISK_MAY_INCLUDE_${folder}))
        continue()
      endif()
      if(NOT target)
        set(target "a folder outside the layers")
      endif()
      fault("${source} includes ${header}: ${folder} may not include ${target}")
    endforeach()
  endforeach()

  # The libraries of the folder's targets, as one folder each (platform_gui is platform/gui).
  set(lists ${SOURCE_DIR}/${folder}/CMakeLists.txt)
  if(EXISTS ${lists})
    libraries_of(${lists} links)
    foreach(link IN LISTS links)
      string(REPLACE ":" ";" link "${link}")
      list(GET link 0 library)
      list(GET link 1 dependency)
      string(REPLACE "_" "/" target "${dependency}")
      if(NOT target IN_LIST RISK_MAY_INCLUDE_${folder} AND NOT dependency STREQUAL library)
        fault("${library} depends on ${dependency}: ${folder} may not use ${target}")
      endif()
    endforeach()
  endif()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} reference(s) against the layers")
endif()
