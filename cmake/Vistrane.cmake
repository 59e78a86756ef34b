# Upcalls make the layer libraries refer to each other both ways (a lower
# library calls routines that an upper one defines), so executables link the
# static libraries as one group that the linker rescans until nothing is left
# unresolved, whatever order the dependencies put them in.
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group")

# What every test runs with: off-screen Qt, and LeakSanitizer told of the
# system libraries' own leaks.
# (Test properties: ENVIRONMENT ${VT_TEST_ENVIRONMENT} ENVIRONMENT_MODIFICATION
# ${VT_TEST_LSAN}, each a single value.)
set(VT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
set(VT_TEST_LSAN "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.txt")

# vistrane_link_manifest(EXE [OBJECT_LIBS OBJ...] [LIBS LIB...])
#
# Writes what EXE links, its own object files, those of the object libraries
# OBJ... (compiled once, linked into several executables) and those of the
# static libraries LIB..., into link_manifests/EXE.txt, for the one-definition
# check (cmake/one_definition.sh, a CTest test): a routine defined twice is a
# failure, not a matter of link order.
function(vistrane_link_manifest exe)
  cmake_parse_arguments(ARG "" "" "OBJECT_LIBS;LIBS" ${ARGN})
  # Without a precompiled header (VT_PCH), which is no object file.
  set(files "$<JOIN:$<FILTER:$<TARGET_OBJECTS:${exe}>,EXCLUDE,\\.gch$>,\n>")
  foreach(obj IN LISTS ARG_OBJECT_LIBS)
    string(APPEND files "\n$<JOIN:$<TARGET_OBJECTS:${obj}>,\n>")
  endforeach()
  foreach(lib IN LISTS ARG_LIBS)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      string(APPEND files "\n$<TARGET_FILE:${lib}>")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/link_manifests/${exe}.txt CONTENT "${files}\n")
  set_property(GLOBAL APPEND PROPERTY VT_LINK_MANIFEST_EXES ${exe})
endfunction()

# vistrane_link_optimised(EXE)
#
# Links EXE with link-time optimisation where the build compiles for it
# (VT_LTO in a Release build; see the top CMakeLists.txt).
# The optimised link inlines the standard library's vector and string copies
# across files, where GCC 12's access checks report copies of impossible sizes
# that no path reaches (the compile of each file, which checks the same code
# in its own context, keeps those checks): the link leaves them out, so that
# its log shows what matters.
function(vistrane_link_optimised exe)
  if(VT_LTO_ON)
    target_link_options(${exe} PRIVATE -flto=auto -fuse-ld=bfd
      -Wno-restrict -Wno-stringop-overread -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()

# vistrane_one_definition_check()
#
# The one-definition check over every manifest written so far, as a step of
# every build (target one_definition_check, part of "all"): it runs once all
# those executables are linked, again whenever one of them is relinked, and
# fails the build when a routine is defined twice. Its stamp is written only
# when the check passes, so a failed check runs again on the next build.
function(vistrane_one_definition_check)
  get_property(exes GLOBAL PROPERTY VT_LINK_MANIFEST_EXES)
  if(NOT exes)
    return()
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/one_definition.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/one_definition.sh ${CMAKE_BINARY_DIR}/link_manifests
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${exes} ${PROJECT_SOURCE_DIR}/cmake/one_definition.sh
                     COMMENT "Checking that no routine is defined twice"
                     VERBATIM)
  add_custom_target(one_definition_check ALL DEPENDS ${stamp})
endfunction()

# vistrane_fake_objects(VAR DECL FAKE)
#
# The fake FAKE.cpp of folder DECL compiled once, as the object library that
# VAR names; every test executable that needs the fake links its object.
function(vistrane_fake_objects var decl fake)
  get_filename_component(stem ${fake} NAME_WE)
  set(obj vt_fake_${decl}_${stem})
  if(NOT TARGET ${obj})
    add_library(${obj} OBJECT ${fake})
    target_compile_options(${obj} PRIVATE ${VT_TEST_CODE_OPTIONS})
    target_link_libraries(${obj} PRIVATE ${decl} GTest::gtest GTest::gmock)
  endif()
  set(${var} ${obj} PARENT_SCOPE)
endfunction()

# vistrane_test_paths(EXE PATH...)
#
# Gives EXE's sources the macros VT_<PATH> for each PATH of TESTDATA (the
# fixtures), FONT_DIR (the stroke fonts beside the program), TEST_FONT_DIR
# (the loader's test fonts) and PROGRAM (the program), each calling a
# function of testing/test_paths.h that one source generated for EXE defines
# with the absolute path. Only that source names the checkout, so EXE's other
# objects compile alike in every checkout and a shared compiler cache serves
# them.
function(vistrane_test_paths exe)
  set(value_TESTDATA "${PROJECT_SOURCE_DIR}/testdata")
  set(value_FONT_DIR "${VT_FONT_DIR}")
  set(value_TEST_FONT_DIR "${VT_TEST_FONT_DIR}")
  set(value_PROGRAM "$<TARGET_FILE:vistrane>")
  set(function_TESTDATA vt_testdata_dir)
  set(function_FONT_DIR vt_font_dir)
  set(function_TEST_FONT_DIR vt_test_font_dir)
  set(function_PROGRAM vt_program_path)
  set(text "// Written by the build: where ${exe} finds its files.\n#include \"testing/test_paths.h\"\n")
  foreach(what IN LISTS ARGN)
    if(NOT DEFINED function_${what})
      message(FATAL_ERROR "vistrane_test_paths: unknown path ${what}")
    endif()
    target_compile_definitions(${exe} PRIVATE "VT_${what}=${function_${what}}()")
    string(APPEND text "const char* ${function_${what}}() { return \"${value_${what}}\"; }\n")
  endforeach()
  set(src ${CMAKE_BINARY_DIR}/test_paths/${exe}.cpp)
  file(GENERATE OUTPUT ${src} CONTENT "${text}")
  target_sources(${exe} PRIVATE ${src})
  # It needs no GoogleTest header: without it the file compiles in a fraction
  # of a second, and it is compiled in every clone.
  set_source_files_properties(${src} TARGET_DIRECTORY ${exe} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# vistrane_unity_batches(OUT_VAR NAME SOURCE...)
#
# Sets OUT_VAR to the SOURCEs compiled in batches of VT_UNITY_BATCH (0: all in
# one): one generated file per batch, unity/NAME_N.cpp in the folder's build
# folder, includes its sources by their path from the project's root (found
# through the include path every target has). So a batch reads the same in
# every clone of the tree, and its sources' __FILE__ (GoogleTest's failure
# messages) names no clone: a compiler cache shared by clones on one machine
# serves it directly. (CMake's own unity files include each source by its
# absolute path, which put the clone's path in every test batch's text.)
# A SOURCE that opens a namespace to the whole file (a "using namespace" line
# at its start, other than std's) stays alone: in a batch that would reach
# the sources after it, whose names it makes ambiguous.
function(vistrane_unity_batches out name)
  set(result "")
  set(batched "")
  foreach(src IN LISTS ARGN)
    file(STRINGS ${src} opened REGEX "^using namespace ")
    list(FILTER opened EXCLUDE REGEX "^using namespace std[:;]")
    if(opened)
      list(APPEND result ${src})
    else()
      list(APPEND batched ${src})
    endif()
  endforeach()
  list(LENGTH batched total)
  set(size ${VT_UNITY_BATCH})
  if(size LESS_EQUAL 0)
    set(size ${total})
  endif()
  set(index 0)
  set(count 0)
  set(text "")
  foreach(src IN LISTS batched)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL size)
      vistrane_write_unity_batch(batch ${name} ${index} "${text}")
      list(APPEND result ${batch})
      math(EXPR index "${index} + 1")
      set(count 0)
      set(text "")
    endif()
  endforeach()
  if(count GREATER 0)
    vistrane_write_unity_batch(batch ${name} ${index} "${text}")
    list(APPEND result ${batch})
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes one batch file, only when its text changed (so a new configure run
# compiles no batch again).
function(vistrane_write_unity_batch out name index text)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${index}.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "// Written by the build: sources compiled as one unit.\n${text}" @ONLY)
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# vistrane_library(NAME [DEPS lib...] [TEST_DEPS lib...] [TEST_PATHS PATH...])
#
# One folder, one library: every .cpp of the folder except *_test.cpp.
# Tests: every *_test.cpp of the folder goes into the executable NAME_tests,
# run under CTest. Fakes of upcalls live in DECL/fakes/; a test
# executable of folder X links the fakes that folders at or below X declare
# for owners above X (files OWNER_fakes.cpp or OWNER_fakes_TOPIC.cpp), so each
# test links only libraries at or below its own folder. Each fake is compiled
# once, whatever number of test executables link it.
function(vistrane_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;TEST_DEPS;TEST_PATHS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  if(srcs)
    if(VT_UNITY)
      vistrane_unity_batches(srcs ${name} ${srcs})
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  if(NOT VT_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()

  list(FIND VT_LAYERS ${name} my_index)
  set(fakes "")
  foreach(decl IN LISTS VT_LAYERS)
    list(FIND VT_LAYERS ${decl} decl_index)
    if(decl_index GREATER my_index)
      continue()
    endif()
    file(GLOB decl_fakes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${decl}/fakes/*_fakes*.cpp)
    foreach(fake IN LISTS decl_fakes)
      get_filename_component(fake_name ${fake} NAME)
      string(REGEX REPLACE "_fakes(_[A-Za-z0-9_]+)?\\.cpp$" "" owner ${fake_name})
      list(FIND VT_LAYERS ${owner} owner_index)
      if(owner_index GREATER my_index OR owner_index EQUAL -1)
        vistrane_fake_objects(obj ${decl} ${fake})
        list(APPEND fakes ${obj})
      endif()
    endforeach()
  endforeach()

  # Every library below this folder is linked (they are all defined by now):
  # an upward call from a lower folder to an owner below this one is resolved
  # by the owner's real library, not by a fake.
  set(lower_libs "")
  foreach(layer IN LISTS VT_LAYERS)
    list(FIND VT_LAYERS ${layer} layer_index)
    if(layer_index LESS my_index AND TARGET ${layer})
      list(APPEND lower_libs ${layer})
    endif()
  endforeach()

  set(fake_objects "")
  foreach(obj IN LISTS fakes)
    list(APPEND fake_objects $<TARGET_OBJECTS:${obj}>)
  endforeach()
  if(VT_UNITY_TESTS)
    vistrane_unity_batches(tests ${name}_tests ${tests})
  endif()
  # Every test executable sees only the print queues its tests make.
  if(NOT TARGET vt_private_printers)
    add_library(vt_private_printers OBJECT ${PROJECT_SOURCE_DIR}/testing/private_printers.cpp)
  endif()
  add_executable(${name}_tests ${tests} ${fake_objects} $<TARGET_OBJECTS:vt_private_printers>)
  target_compile_options(${name}_tests PRIVATE ${VT_TEST_CODE_OPTIONS})
  if(VT_PCH)
    target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h>)
  endif()
  target_link_libraries(${name}_tests PRIVATE ${name} ${lower_libs} ${ARG_TEST_DEPS}
                        GTest::gtest GTest::gmock GTest::gtest_main)
  vistrane_test_paths(${name}_tests TESTDATA ${ARG_TEST_PATHS})
  vistrane_link_manifest(${name}_tests OBJECT_LIBS ${fakes} LIBS ${name} ${lower_libs})
  # What the folder's tests link (its fakes of the folders above, its own and
  # the lower libraries), for programs that run its code as its tests do.
  set_property(GLOBAL PROPERTY VT_TEST_FAKES_${name} ${fakes})
  set_property(GLOBAL PROPERTY VT_TEST_LIBS_${name} ${name} ${lower_libs})
  # Each case is a test of its own (ctest -R NAME runs one), and the whole
  # executable is one more test, labelled "whole": ./test runs those, one
  # process per executable rather than one per case (starting a sanitized
  # process costs more than most cases).
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "${VT_TEST_ENVIRONMENT}"
                                  ENVIRONMENT_MODIFICATION "${VT_TEST_LSAN}" LABELS case)
  # Its cost (the number of test sources) makes a first run with no timings
  # yet, as in a fresh clone, start the largest executables first instead of
  # last: on two cores the program's own tests alone take about as long as
  # all the others together.
  # A test that hangs (a modal dialog nobody answers, a wait that never ends)
  # fails after 25 minutes instead of holding the run until CI's own limit;
  # the longest whole test takes about 7 minutes on two busy cores.
  list(LENGTH tests test_count)
  add_test(NAME ${name}_tests COMMAND ${name}_tests)
  set_tests_properties(${name}_tests PROPERTIES ENVIRONMENT "${VT_TEST_ENVIRONMENT}"
                       ENVIRONMENT_MODIFICATION "${VT_TEST_LSAN}" LABELS whole COST ${test_count}
                       TIMEOUT 1500)
endfunction()
