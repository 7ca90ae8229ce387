include(GoogleTest)

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# risk_include_root(<target>): the target includes "folder/Header.h" only from its own folder and the
# folders the layers table lets it use, so an include upward does not compile. The root is a folder of
# links to those source folders, made at configure time.
function(risk_include_root target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder IN_LIST RISK_LAYERS)
    message(FATAL_ERROR "${folder} is not in the layers table of cmake/Layers.cmake")
  endif()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(REMOVE_RECURSE ${root})
  foreach(allowed IN LISTS folder RISK_MAY_INCLUDE_${folder})
    get_filename_component(parent ${root}/${allowed} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${allowed} ${root}/${allowed} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# risk_library(<target> [DEPENDS libs...]): one static library per folder, its sources globbed.
function(risk_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  risk_include_root(${target})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# risk_tests(<target> [GUI] [DEPENDS libs...]): one test executable per folder, every test discovered.
# The shared test main gives every test fresh RISK_HOME, XDG_* and HOME folders and the offscreen platform.
function(risk_tests target)
  cmake_parse_arguments(ARG "GUI" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE risk_test_main_gui)
  else()
    target_link_libraries(${target} PRIVATE risk_test_main_core)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE RISK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()
