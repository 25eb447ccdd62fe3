// The PC services the viewer uses, one small function per service: DOS calls,
// video BIOS calls, the mouse driver, two adapter ports, text memory, the
// command tail of the program segment and the embedded document. The build
// picks the implementation: platform/dos (real interrupts) or platform/host
// (a model of the machine). Nothing else in viewer/ touches the machine.
#pragma once

#include <stdint.h>

struct DocumentHeader;

// ---- MS-DOS, interrupt 21h -------------------------------------------------

// INT 21h AH=02h, display character DL. DOS acts on Ctrl-C/Ctrl-Break here.
void dos_display_char(uint8_t ch);

// INT 21h AH=07h, direct console input without echo: waits for a character;
// no Ctrl-C check.
uint8_t dos_read_key();

// INT 21h AH=08h, console input without echo: waits for a character; DOS acts
// on Ctrl-C/Ctrl-Break here.
uint8_t dos_read_key_checked();

// INT 21h AH=0Bh, input status: true when a character waits at the standard
// input. DOS acts on Ctrl-C/Ctrl-Break here.
bool dos_key_waiting();

// INT 21h AH=3Ch, create file: name is 00h-ended (DS:DX), attribute in CX.
// True with the new handle stored when DOS reports success (carry clear).
bool dos_create_file(const char* name, uint16_t attribute, uint16_t* handle);

// INT 21h AH=3Eh, close handle BX. The result is not reported.
void dos_close_handle(uint16_t handle);

// INT 21h AH=40h, write CX bytes from DS:DX to handle BX. True when DOS
// reports success (carry clear); *written then holds the count written (AX).
bool dos_write_handle(uint16_t handle, const void* data, uint16_t count,
                      uint16_t* written);

// INT 21h AH=4Ch, terminate with return code AL. Does not return.
[[noreturn]] void dos_terminate(uint8_t return_code);

// ---- Video BIOS, interrupt 10h, and the equipment list, interrupt 11h ------

// INT 10h AH=01h, set cursor shape: start scan line byte CH, end byte CL.
void bios_set_cursor_shape(uint8_t start, uint8_t end);

// INT 10h AH=02h, set cursor position on page 0 (BH=0): row DH, column DL.
void bios_set_cursor_position(uint8_t row, uint8_t column);

// INT 10h AH=03h on page 0: the cursor shape, CX (CH start, CL end).
uint16_t bios_read_cursor_shape();

// INT 10h AH=03h on page 0: the cursor position, DX (DH row, DL column).
uint16_t bios_read_cursor_position();

// INT 10h AH=06h with AL=0: blank the window from (top, left) to
// (bottom, right) in attribute BH. The cursor does not move.
void bios_clear_window(uint8_t attribute, uint8_t top, uint8_t left,
                       uint8_t bottom, uint8_t right);

// INT 10h AH=09h, write character and attribute at the cursor, page 0,
// count 1. The cursor does not move; control codes show as glyphs.
void bios_write_char_attr(uint8_t ch, uint8_t attribute);

// INT 10h AH=0Ah, write character only at the cursor, page 0, count 1. The
// cell keeps its attribute; the cursor does not move.
void bios_write_char(uint8_t ch);

// INT 10h AH=0Bh BH=00h, set border colour BL (0 to 15).
void bios_set_border(uint8_t colour);

// INT 10h AH=12h BL=10h, EGA information: BX enters as 0010h and is returned
// as the BIOS leaves it (unchanged when no EGA-class BIOS answers).
uint16_t bios_ega_information();

// INT 11h, equipment list: AX.
uint16_t bios_equipment_list();

// ---- Mouse driver, interrupt 33h -------------------------------------------

// True when a mouse driver is installed: the INT 33h vector is set.
bool mouse_driver_installed();

// INT 33h AX=0000h, reset: AX as returned (FFFFh when a mouse is there).
uint16_t mouse_reset();

// INT 33h AX=0005h, button press data for button BX (0 left, 1 right): the
// presses since the last such call (BX); *buttons_down gets AX, the buttons
// held now (bit 0 left, bit 1 right).
uint16_t mouse_button_presses(uint16_t button, uint16_t* buttons_down);

// INT 33h AX=000Bh, motion counters since the last call: the vertical count
// (DX, signed, positive toward the user). The horizontal count is dropped.
int16_t mouse_vertical_motion();

// ---- Ports and text memory -------------------------------------------------

// IN AL,DX: read an I/O port (the viewer reads 3DAh, the colour status port).
uint8_t port_read(uint16_t port);

// OUT DX,AL: write an I/O port (the viewer writes 3D8h, the mode control).
void port_write(uint16_t port, uint8_t value);

// Store one byte of text memory at segment:offset.
void text_memory_write_byte(uint16_t segment, uint16_t offset, uint8_t value);

// Store one cell (character in the low byte, attribute in the high byte) at
// segment:offset.
void text_memory_write_cell(uint16_t segment, uint16_t offset, uint16_t cell);

// Store count copies of a cell from segment:offset on.
void text_memory_fill(uint16_t segment, uint16_t offset, uint16_t cell,
                      uint16_t count);

// ---- The program segment and the embedded document -------------------------

// The 128 bytes at offset 80h of the program segment prefix: the command
// tail (length byte, text, CR) until the switch is read.
uint8_t* program_tail_area();

// The document header behind the entry jump of the program image.
const DocumentHeader& document_header();

// The first line record, right behind the viewer image.
const uint8_t* document_first_record();
