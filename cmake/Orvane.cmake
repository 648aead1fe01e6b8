include(GoogleTest)
include(GNUInstallDirs)

# Build rules of the project
# - Folders are added by name (orvane_add_folders); a named folder that is missing fails
#   the configure. Adding a folder is one line in its parent's list.
# - Include lines stay repository-root relative ("backup/engine/VaultineMgr.h"), but the
#   repository root is no include folder. Each library states the headers other folders
#   may include (PUBLIC_HEADERS: names or globs relative to its folder); they are staged
#   into <build>/include/<library>/<folder>/..., its only PUBLIC include folder. Its own
#   sources see the whole of its folder through a PRIVATE root that holds that folder only
#   (<build>/private/<folder>, slashes as dots), so including another folder's private
#   header fails to compile.
# - Tests see their own folder's private headers. A test, benchmark or tool that needs
#   another folder's private headers or test fixtures says so: INTERNALS <folder>...
# - A source folder given to target_include_directories fails the configure
#   (orvane_check_include_rules); header-only users link <library>_headers.
# - Every deliverable links the Win32 and volume stand-ins as shared libraries, so a
#   process has one drive table, one clock, one set of windows and volumes. Shared
#   libraries made by orvane_library, and targets passed to orvane_install, are installed.

# orvane_add_folders(folder...): add_subdirectory for each folder, relative to the
# current one; a folder without a CMakeLists.txt is an error.
function(orvane_add_folders)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "Folder '${dir}' is listed in ${CMAKE_CURRENT_LIST_FILE} "
                          "but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# orvane_private_root(VAR folder): an include root that holds only <folder> (repository
# relative) under its own path.
function(orvane_private_root var folder)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "INTERNALS names '${folder}', which is no folder of the repository")
  endif()
  string(REPLACE "/" "." flat ${folder})
  set(root ${PROJECT_BINARY_DIR}/private/${flat})
  set(link ${root}/${folder})
  if(NOT IS_SYMLINK ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  set(${var} ${root} PARENT_SCOPE)
endfunction()

# orvane_internals(target folder...): the target may include those folders' private
# headers and test fixtures.
function(orvane_internals target)
  foreach(folder ${ARGN})
    orvane_private_root(root ${folder})
    target_include_directories(${target} PRIVATE ${root})
  endforeach()
endfunction()

function(orvane_folder_of var)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${var} ${folder} PARENT_SCOPE)
endfunction()

# orvane_public_headers(target [FOLDER folder] header...): stages the headers (names or
# globs relative to the folder, by default the current one) into the target's public
# include folder, <target>_headers, which the target links PUBLIC. A header-only user
# (one that must not link the library) links <target>_headers alone.
function(orvane_public_headers target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  if(NOT ARG_FOLDER)
    orvane_folder_of(ARG_FOLDER)
  endif()
  set(include_dir ${PROJECT_BINARY_DIR}/include/${target})
  if(NOT TARGET ${target}_headers)
    file(REMOVE_RECURSE ${include_dir})
    file(MAKE_DIRECTORY ${include_dir})
    add_library(${target}_headers INTERFACE)
    target_include_directories(${target}_headers INTERFACE ${include_dir})
    target_link_libraries(${target} PUBLIC ${target}_headers)
  endif()
  foreach(pattern ${ARG_UNPARSED_ARGUMENTS})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/${pattern})
    if(NOT headers)
      message(FATAL_ERROR "${target}: public header '${pattern}' not found in ${ARG_FOLDER}")
    endif()
    foreach(header ${headers})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
      get_filename_component(parent ${include_dir}/${relative} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${header} ${include_dir}/${relative} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()

# orvane_install(target...): programs to bin/, shared libraries to lib/, found at run
# time relative to themselves.
function(orvane_install)
  set_target_properties(${ARGN} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS ${ARGN}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# orvane_library(NAME STATIC|SHARED PUBLIC_HEADERS header... [INTERNALS folder...]
#                [LIBS ...]): every *.cpp of the folder (tests and fuzzers excluded).
# PUBLIC_HEADERS may be empty for a library no other folder includes; LIBS are PUBLIC.
function(orvane_library name kind)
  cmake_parse_arguments(ARG "" "" "LIBS;PUBLIC_HEADERS;INTERNALS" ${ARGN})
  if(NOT DEFINED ARG_PUBLIC_HEADERS AND NOT "PUBLIC_HEADERS" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "orvane_library(${name}): name the headers that other folders may "
                        "include, e.g. PUBLIC_HEADERS Foo.h Bar.h (or an empty PUBLIC_HEADERS)")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} ${kind} ${sources})
  orvane_folder_of(folder)
  orvane_internals(${name} ${folder} ${ARG_INTERNALS})
  orvane_public_headers(${name} ${ARG_PUBLIC_HEADERS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(kind STREQUAL "SHARED")
    orvane_install(${name})
  endif()
endfunction()

# orvane_fuzz_replay(NAME TEST test SOURCE file LIBS ... [INTERNALS folder...]): a fuzz
# target (LLVMFuzzerTestOneInput in <folder>/fuzz/<file>, for a libFuzzer build) linked
# here with the replay driver, so CTest replays its corpus <folder>/fuzz/corpus as the
# test, with a private home and temporary folder.
function(orvane_fuzz_replay name)
  cmake_parse_arguments(ARG "" "TEST;SOURCE" "LIBS;INTERNALS" ${ARGN})
  add_executable(${name} fuzz/${ARG_SOURCE}
                 ${PROJECT_SOURCE_DIR}/platform/duilib/fuzz/SkinXmlReplay.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_INTERNALS)
    orvane_internals(${name} ${ARG_INTERNALS})
  endif()
  add_test(NAME ${ARG_TEST} COMMAND ${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
  set_tests_properties(${ARG_TEST} PROPERTIES ENVIRONMENT
    "HOME=${CMAKE_CURRENT_BINARY_DIR}/fuzz-home;TMPDIR=${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# orvane_tests(NAME LIBS ... [INTERNALS folder...]): one GoogleTest executable from
# <folder>/tests/*.cpp, each test registered with CTest and run in its own process with a
# private home.
function(orvane_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;INTERNALS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  orvane_folder_of(folder)
  orvane_internals(${name} ${folder} ${ARG_INTERNALS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvane_testing GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # One variable only: a list here is split by the discovery script. Build paths are
  # compiled into the fixtures that need them (testing/InstallFolder.cpp).
endfunction()

# orvane_check_include_rules(): run last. The repository root (or a source folder) as an
# include folder of any target would reopen every private header, so it fails the configure.
function(orvane_targets_below var dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    orvane_targets_below(more ${subdir})
    list(APPEND targets ${more})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

function(orvane_check_include_rules)
  orvane_targets_below(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    set(dirs)
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      if(type STREQUAL "INTERFACE_LIBRARY" AND property STREQUAL "INCLUDE_DIRECTORIES")
        continue()
      endif()
      get_target_property(found ${target} ${property})
      if(found)
        list(APPEND dirs ${found})
      endif()
    endforeach()
    foreach(dir ${dirs})
      string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/" in_source)
      string(FIND "${dir}/" "${PROJECT_BINARY_DIR}/" in_build)
      if(in_source EQUAL 0 AND NOT in_build EQUAL 0)
        message(FATAL_ERROR "${target}: '${dir}' is a source folder used as an include "
                            "folder; link the library that offers the header, or name its "
                            "folder in INTERNALS (cmake/Orvane.cmake)")
      endif()
    endforeach()
  endforeach()
endfunction()
