# Precompiled headers: the standard library, the toolkit and the dialog framework
# are most of what a file of the program compiles, so a library parses them once
# for all its files. Besides the standard library a set holds only headers that
# every file of its target may include and whose names every file may meet:
# "program" the dialog framework's; or the headers given. "tests" is GoogleTest's
# header alone, which the test programs and benchmarks share
# (celmora_share_precompiled): every test file includes it first, so that with it
# a test file still compiles on its own includes (its own include of it is then a
# no-op) and the includes check of continuous integration need not parse it again.
set(CELMORA_PCH_STANDARD <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <map> <memory> <mutex> <optional> <set> <span> <sstream> <string> <string_view>
  <unordered_map> <utility> <variant> <vector>)
set(CELMORA_PCH_PROGRAM [["platform/ui/Framework.h"]] [["platform/io/TextFile.h"]])
function(celmora_precompile target)
  if(NOT CELMORA_PCH)
    return()
  endif()
  set(headers ${CELMORA_PCH_STANDARD})
  foreach(set ${ARGN})
    if(set STREQUAL "tests")
      set(headers <gtest/gtest.h>)
    elseif(set STREQUAL "program")
      list(APPEND headers ${CELMORA_PCH_PROGRAM})
    else()
      list(APPEND headers ${set})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
  celmora_precompiled_options(${target})
endfunction()

# Clang: without its time stamps the header's result is the same in every build,
# which the compiler cache needs. GCC: a file's list of what it read (which the
# build tool and the compiler cache go by) names the headers inside the
# precompiled one only when asked to; clang's always does.
function(celmora_precompiled_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-deps)
  endif()
endfunction()

# Every program defined in `dir` and the folders below it (but `except`) that
# builds on GoogleTest takes the precompiled header of `provider`, or of
# `toolkitProvider` when it links the window toolkit; their folders compile with
# the providers' options (and GoogleTest's definitions come with it).
function(celmora_share_precompiled dir provider toolkitProvider except)
  if(NOT CELMORA_PCH OR dir STREQUAL except)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT type STREQUAL "EXECUTABLE" OR own OR reused)
      continue()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    set(onTests FALSE)
    foreach(library GTest::gtest test_desktop test_link test_support)
      if(library IN_LIST libraries)
        set(onTests TRUE)
      endif()
    endforeach()
    if(NOT onTests)
      continue()
    endif()
    if("platform_gui" IN_LIST libraries)
      target_precompile_headers(${target} REUSE_FROM ${toolkitProvider})
    else()
      target_precompile_headers(${target} REUSE_FROM ${provider})
    endif()
    celmora_precompiled_options(${target})
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    celmora_share_precompiled(${folder} ${provider} ${toolkitProvider} ${except})
  endforeach()
endfunction()
