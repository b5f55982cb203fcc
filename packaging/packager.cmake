# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Who builds the package, the Debian way: DEBFULLNAME and DEBEMAIL (which may
# hold "Name <address>" by itself). Without them, a neutral value that names
# nobody, and a word saying how to sign the package.
function(quizzolo_packager out)
  cmake_parse_arguments(P "QUIET" "" "" ${ARGN})
  set(name "$ENV{DEBFULLNAME}")
  set(mail "$ENV{DEBEMAIL}")
  if(mail MATCHES "^(.*[^ ]) *<([^>]+)>$")
    if(name STREQUAL "")
      set(name "${CMAKE_MATCH_1}")
    endif()
    set(mail "${CMAKE_MATCH_2}")
  endif()
  if((name STREQUAL "" OR mail STREQUAL "") AND NOT P_QUIET)
    message(WARNING "DEBFULLNAME and DEBEMAIL are not both set: the package names "
                    "an unknown packager. Set them to sign it with your own name.")
  endif()
  if(name STREQUAL "" OR mail STREQUAL "")
    set(name "Unknown packager")
    set(mail "unknown@packager.invalid")
  endif()
  set(${out} "${name} <${mail}>" PARENT_SCOPE)
endfunction()
