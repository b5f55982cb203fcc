# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack when it makes the package: the maintainer is whoever builds it.
include(${CMAKE_CURRENT_LIST_DIR}/packager.cmake)
quizzolo_packager(CPACK_DEBIAN_PACKAGE_MAINTAINER)
