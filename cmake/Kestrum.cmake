# Shared settings for every target of our own.
function(kestrum_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KESTRUM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  if(KESTRUM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(KESTRUM_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# kestrum_test(<name> SOURCES ... LIBS ...): one Qt Test executable run by ctest, headless.
function(kestrum_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kestrum_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testsupport Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8"
    TIMEOUT 120)
endfunction()

# kestrum_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer target, built only with KESTRUM_FUZZ (clang).
function(kestrum_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kestrum_target_defaults(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(fuzzers ${name})
endfunction()

# kestrum_benchmark(<name> SOURCES ... LIBS ...): a benchmark program under bench/.
function(kestrum_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kestrum_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# kestrum_public_headers(<target>): the one way to this folder's headers, spelt "folder/Header.h",
# is an include root that holds only this folder (a link to it), exported by the target. Code that
# does not link the target, directly or through a public dependency, cannot include them, so a
# wrong-way include fails to build. The root is also in KESTRUM_HEADERS_<folder>.
function(kestrum_public_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  set(KESTRUM_HEADERS_${folder} ${root} CACHE INTERNAL "include root of ${folder}/")
endfunction()
