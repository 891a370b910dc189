# The chunk decoders (viewer/decode/) are built for speed in every build, the shipped viewers
# included, whose other folders are built for size: the viewers, the tools, the tests and the
# benchmarks all run one form of the decoders, at the same optimisation. Included by every build
# that compiles the decoders; anipak_decoders_for_speed(SOURCES...) gives the decoders among
# SOURCES those options, for the targets of the calling directory.
# With g++ they also inline small functions, where a viewer's size options say not to, and they
# stay out of whole-program optimisation: compiled once at these options, not again at the link's
# (which would take the rest of the viewer into them, some 10 KB, and which the Windows cross
# compiler cannot do over objects of mixed options).
# No jump tables, as in the viewers: the switches compile the same way in every build.
set(ANIPAK_DECODER_OPTIONS -O2 -fno-jump-tables)
# The decoders of what a frame meets rarely are built for size, in every build alike: palettes,
# black frames, the chunk report and dispatch, FLI_COPY rows, delta rows across a bank boundary,
# the pixels of 32-bit modes, which the viewers play only on a card without the 24-bit mode they
# try first, and the run-length packets that DecodeExactRuns stores (those near a load's end, of
# rows longer than the row buffer): at -O2 these measured no faster on any benchmark file or real
# sample.
set(ANIPAK_COLD_DECODER_OPTIONS -Os -fno-jump-tables)
set(ANIPAK_COLD_DECODERS black chunk_report deep_lc_widened delta_packets exact_runs palette row_fetches
    run_rows_widened svga_frame vga_frame)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ANIPAK_DECODER_OPTIONS -finline-small-functions -fno-lto -falign-functions=1 -falign-jumps=1 -falign-labels=1)
  list(APPEND ANIPAK_COLD_DECODER_OPTIONS -fno-lto)
  # g++ (x86 in every build that uses it) copies and fills of a length known only at run time
  # with string instructions (rep movsb) at -Os, and at -O2 where it knows the source's
  # alignment (a row buffer's copy to the row): their start-up costs more than the few bytes a
  # placed unit stores, and rep movsq for the row's copy made bands640x480x8 27 % slower. The
  # library's calls instead.
  list(APPEND ANIPAK_DECODER_OPTIONS -mstringop-strategy=libcall)
  list(APPEND ANIPAK_COLD_DECODER_OPTIONS -mstringop-strategy=libcall)
  # The 64-byte blocks' run-length rows with their loops at 32-byte boundaries: 8 % faster on
  # full640x480x24, for 64 bytes (the other formats' rows measured slower so: bands640x480x8 10 %).
  set(ANIPAK_ALIGNED_LOOP_DECODERS wide_run_rows)
endif()
function(anipak_decoders_for_speed)
  foreach(source IN LISTS ARGN)
    if(source MATCHES "/viewer/decode/([^/]+)\\.cpp$")
      if(CMAKE_MATCH_1 IN_LIST ANIPAK_COLD_DECODERS)
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS ${ANIPAK_COLD_DECODER_OPTIONS})
      else()
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS ${ANIPAK_DECODER_OPTIONS})
      endif()
      if(CMAKE_MATCH_1 IN_LIST ANIPAK_ALIGNED_LOOP_DECODERS)
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -falign-loops=32)
      endif()
    endif()
  endforeach()
endfunction()
