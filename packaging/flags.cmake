# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The compilers' settings for every build folder: warnings, the sanitizer and
# fuzz builds, and the hardening a Debian package gets. Included from the top
# CMakeLists.txt before any target.

# What a distribution's build gives through CXXFLAGS and LDFLAGS
# (dpkg-buildflags) is not given again below.
separate_arguments(quizzolo_given UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
# A flag's name: up to its value for -f and -D (another value is the
# same flag given again), the whole of any other.
function(quizzolo_flag_name flag out)
  if(flag MATCHES "^-[fD]")
    string(REGEX REPLACE "=.*" "" flag "${flag}")
  endif()
  set(${out} "${flag}" PARENT_SCOPE)
endfunction()
function(quizzolo_given flag out)
  quizzolo_flag_name("${flag}" name)
  set(${out} FALSE PARENT_SCOPE)
  foreach(given IN LISTS quizzolo_given)
    quizzolo_flag_name("${given}" other)
    if(other STREQUAL name)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# KDE's warning set, less -Wmissing-include-dirs (AUTOUIC's include folder
# exists only once the form is generated); the test build (./test.sh, the
# "suite" preset) makes every warning an error.
option(QUIZZOLO_WERROR "Treat warnings as errors" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  foreach(flag -Wall -Wextra -Wcast-align -Wchar-subscripts -Wformat-security
               -Wno-long-long -Wpointer-arith -Wundef -Wnon-virtual-dtor
               -Woverloaded-virtual -Werror=return-type -Werror=init-self -Wvla
               -Wdate-time -Wsuggest-override -Wzero-as-null-pointer-constant)
    quizzolo_given(${flag} given)
    if(NOT given)
      add_compile_options(${flag})
    endif()
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wlogical-op)
  endif()
  if(QUIZZOLO_WERROR)
    add_compile_options(-Werror)
  endif()
endif()

# A second build of the whole suite runs with these (./test.sh does both).
option(QUIZZOLO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUIZZOLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Only the fuzz targets, over the Qt-Core library (a clang build folder).
option(QUIZZOLO_FUZZ "Build the libFuzzer targets alone (needs clang)" OFF)
if(QUIZZOLO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The product build is hardened as Debian builds every package, and
# reproducible: no build folder's path reaches the binary, so the build ID
# depends on the content alone. The sanitizer and fuzz builds keep their own
# flags. Each flag only where the compiler takes it, tried, never assumed by
# the compiler's name (-fcf-protection is x86's: GCC for arm64 refuses it),
# and only once: a distribution's build brings its own through CXXFLAGS and
# LDFLAGS (dpkg-buildflags), and what it gives is not given again.
if(NOT QUIZZOLO_SANITIZE AND NOT QUIZZOLO_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCXXCompilerFlag)
  include(CheckLinkerFlag)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Each tried beside those taken before it (-Werror=format-security needs
  # -Wformat).
  function(quizzolo_harden)
    set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS}")
    foreach(flag IN LISTS ARGN)
      quizzolo_given("${flag}" given)
      string(MAKE_C_IDENTIFIER "QUIZZOLO_TAKES${flag}" takes)
      if(NOT given)
        check_cxx_compiler_flag("${flag}" ${takes})
        if(${takes})
          add_compile_options("${flag}")
          string(APPEND CMAKE_REQUIRED_FLAGS " ${flag}")
        endif()
      endif()
    endforeach()
  endfunction()
  # Fortify needs the optimiser; a Debug build has none.
  quizzolo_given(-D_FORTIFY_SOURCE=2 fortified)
  if(NOT fortified)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  quizzolo_harden(-fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat
                  -Werror=format-security)
  quizzolo_given(-ffile-prefix-map=. mapped)
  if(NOT mapped)
    add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                        -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  endif()
  foreach(flag -Wl,-z,relro -Wl,-z,now -Wl,--build-id=sha1)
    string(FIND " ${CMAKE_EXE_LINKER_FLAGS} " " ${flag} " at)
    string(MAKE_C_IDENTIFIER "QUIZZOLO_LINKS${flag}" takes)
    if(at EQUAL -1)
      check_linker_flag(CXX "${flag}" ${takes})
      if(${takes})
        add_link_options("${flag}")
      endif()
    endif()
  endforeach()
endif()
