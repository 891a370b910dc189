/* The image of a DOS program: linked at 0, loaded by DOS at a paragraph. The file part ends at
   __image_end; .bss (with both stacks) follows in memory only. The first 20 bytes tell the MZ
   header tool the sizes and the entry point. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(dos_entry)

SECTIONS
{
  . = 0;
  .image : {
    LONG(__image_end) LONG(__memory_end) LONG(dos_rm_stack) LONG(dos_rm_stack_top) LONG(dos_entry)
    KEEP(*(.text16))
    *(.text .text.*)
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(16);
    __image_end = .;
  }
  .bss (NOLOAD) : ALIGN(16) {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __memory_end = .;
  }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) *(.dtors*) }
}
