/* The viewer stub's layout: code, constants and the import tables share one section, so the
   file holds one block-aligned image after one block of headers; the zeroed storage follows.
   The linker finds the import directory and address table by the symbols named after their
   input sections, given here as addresses relative to the image base. Of the 4-byte .idata$7
   entries only the libraries' names (from each import library's closing member) are kept; the
   one of each function only ties it to its library at link time. */
OUTPUT_FORMAT(pei-x86-64)
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text) *(SORT(.text$*)) *(.text.*)
    *(.rdata) *(SORT(.rdata$*)) *(.rodata*)
    *(.data) *(.data$*)
    __import_descriptors = .;
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    . = ALIGN(8);
    __import_lookup_tables = .;
    KEEP (SORT(*)(.idata$4))
    __import_address_table = .;
    SORT(*)(.idata$5)
    __import_address_table_end = .;
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*:*t.o)(.idata$7))
  }
  ".idata$2" = ABSOLUTE(__import_descriptors - __image_base__);
  ".idata$4" = ABSOLUTE(__import_lookup_tables - __image_base__);
  ".idata$5" = ABSOLUTE(__import_address_table - __image_base__);
  ".idata$6" = ABSOLUTE(__import_address_table_end - __image_base__);
  .bss BLOCK(__section_alignment__) :
  {
    *(.bss) *(.bss$*) *(COMMON)
  }
  /DISCARD/ :
  {
    *(.debug$S) *(.debug$T) *(.debug$F) *(.drectve) *(.note.GNU-stack) *(.gnu.lto_*)
    *(.eh_frame*) *(.pdata*) *(.xdata*) *(.ctors*) *(.dtors*) *(.idata$7)
  }
}
