# Fails when the stripped viewer STUB (or what WHAT names) is not shorter than LIMIT bytes: the
# builder writes the viewer with one write of a 16-bit count.
# Usage: cmake -DSTUB=<stripped viewer> -DLIMIT=<bytes> [-DWHAT=<description>] -P check_viewer_size.cmake
if(NOT WHAT)
  set(WHAT "the stripped viewer")
endif()
file(SIZE "${STUB}" length)
if(NOT length LESS LIMIT)
  message(FATAL_ERROR "${WHAT} is ${length} bytes; it must be shorter than ${LIMIT} bytes")
endif()
message(STATUS "${WHAT} is ${length} bytes (limit ${LIMIT})")
