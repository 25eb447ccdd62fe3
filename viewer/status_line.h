// Row 24: the key summary, or the pause-mode prompt, written one cell at a
// time through the video BIOS in the document's status attribute.
#pragma once

void put_status_text(const char* text);
void draw_status_line();
void refresh_status_line();
