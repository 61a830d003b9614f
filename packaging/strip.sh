#!/bin/sh
# Strips an installed binary as Debian's dh_strip does: every symbol and debugging section, and the
# .comment and .note sections (the compiler's version strings), so that the package's binaries are those
# a Debian build gives. cpack runs it on each binary it installs (CMAKE_STRIP).
exec strip --remove-section=.comment --remove-section=.note "$@"
