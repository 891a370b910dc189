# Fails when the stripped viewer STUB is not shorter than LIMIT bytes: the builder writes it with one
# write of a 16-bit count.
# Usage: cmake -DSTUB=<stripped viewer> -DLIMIT=<bytes> -P check_viewer_size.cmake
file(SIZE "${STUB}" length)
if(NOT length LESS LIMIT)
  message(FATAL_ERROR "the stripped viewer is ${length} bytes; it must be shorter than ${LIMIT} bytes")
endif()
message(STATUS "the stripped viewer is ${length} bytes (limit ${LIMIT})")
