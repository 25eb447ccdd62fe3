/* The flat program image: loaded at offset 100h of its segment, behind the
   program segment prefix. Entry jump and document header first, then the
   help box, code, constants and variables. Zero-initialised variables are
   laid down inside the image as zeros, because the document's records begin
   right behind the image's last byte: nothing may be placed past it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(qor_entry)

SECTIONS
{
  . = 0x100;
  .image : SUBALIGN(1) {
    KEEP(*(.entry))
    ASSERT(ABSOLUTE(.) == 0x100 + 3 + 39, "entry jump and header must take 42 bytes");
    KEEP(*(.help_box))
    *(.text.qor_start)
    *(.text.startup .text.startup.*)
    *(.text .text.*)
    *(.rodata .rodata.* .rodata1)
    *(.data .data.* .data1)
    *(.bss .bss.*)
    *(COMMON)
    qor_image_end = .;
  }
  /* The records follow the image and the stack grows down from FFFEh:
     keep the program well inside the first half of the segment. */
  ASSERT(qor_image_end <= 0x8000, "the program image passes 32 KB")

  /* Nothing may run before viewer_main: no static constructors. */
  .init_array : { KEEP(*(.init_array .init_array.* .ctors .ctors.*)) }
  ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported")
  .fini_array : { KEEP(*(.fini_array .fini_array.* .dtors .dtors.*)) }
  ASSERT(SIZEOF(.fini_array) == 0, "static destructors are not supported")

  /DISCARD/ : {
    *(.note .note.*)
    *(.eh_frame .eh_frame_hdr .gcc_except_table)
    *(.comment)
    *(.got .got.plt .plt .rel.* .dynamic .interp)
  }
}
