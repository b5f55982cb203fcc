# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The compilers' settings for every build folder: warnings, the sanitizer and
# fuzz builds, and the hardening a Debian package gets. Included from the top
# CMakeLists.txt before any target.

# KDE's warning set, less -Wmissing-include-dirs (AUTOUIC's include folder
# exists only once the form is generated); the test build (./test.sh, the
# "suite" preset) makes every warning an error.
option(QUIZZOLO_WERROR "Treat warnings as errors" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wcast-align -Wchar-subscripts -Wformat-security
                      -Wno-long-long -Wpointer-arith -Wundef -Wnon-virtual-dtor
                      -Woverloaded-virtual -Werror=return-type -Werror=init-self -Wvla
                      -Wdate-time -Wsuggest-override
                      -Wzero-as-null-pointer-constant)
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

# The product build is hardened as Debian builds every package (the flags of
# dpkg-buildflags), and reproducible: no build folder's path reaches the
# binary, so the build ID depends on the content alone. The sanitizer and
# fuzz builds keep their own flags.
if(NOT QUIZZOLO_SANITIZE AND NOT QUIZZOLO_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Fortify needs the optimiser; a Debug build has none.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                      -Wformat -Werror=format-security
                      -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                      -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  add_link_options(-Wl,-z,relro,-z,now -Wl,--build-id=sha1)
endif()
