# One helper per kind of target, so a folder's CMake stays a few lines.

set(SANTRAL_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# santral_add_library(NAME SOURCES_GLOB_ROOTS... EXCLUDE regex LIBS ...)
function(santral_add_library name)
    cmake_parse_arguments(ARG "" "EXCLUDE;INCLUDE" "ROOTS;LIBS" ${ARGN})
    set(sources)
    foreach(root IN LISTS ARG_ROOTS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(ARG_INCLUDE)
        list(FILTER sources INCLUDE REGEX "${ARG_INCLUDE}")
    endif()
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${SANTRAL_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# santral_add_test(NAME SOURCES... LIBS ...): one GoogleTest program, one CTest entry.
function(santral_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${SANTRAL_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} santral_testsupport GTest::gtest GTest::gmock)
    # Run where the compiler ran: with ccache's base_dir, __FILE__ is relative to the build
    # folder, and tests find their fixtures beside their source through it.
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Istanbul;LC_ALL=C.UTF-8;SANTRAL_BUILD_DIR=${PROJECT_BINARY_DIR}"
        TIMEOUT 600)
endfunction()

# Every *_test.cpp under DIR becomes its own test program.
function(santral_add_tests_in dir)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    foreach(test IN LISTS tests)
        get_filename_component(base ${test} NAME_WE)
        santral_add_test(${base} SOURCES ${test} LIBS ${ARG_LIBS})
    endforeach()
endfunction()

# A build that checks memory and undefined behaviour as it runs (scripts/sanitize runs the
# core's tests in one), and the libFuzzer program, which needs clang (scripts/fuzz).
option(SANTRAL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SANTRAL_FUZZ "Build the libFuzzer program (clang; implies SANTRAL_SANITIZE)" OFF)
if(SANTRAL_SANITIZE OR SANTRAL_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(SANTRAL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
