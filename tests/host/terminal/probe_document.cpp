// A two-line document for the probe: the 39 header bytes, then the records.
extern const unsigned char qor_document_image[] = {
    0x02, 0x00, 0x1F, 0x4E, 0x20, 0xE0, 0x50, 0xE1, 0x07, 0xE2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    'P', 'R', 'O', 'B', 'E', '.', 'T', 'X', 'T', 0x00, 0x00,
    5, 'P', 'r', 'o', 'b', 'e',
    1, ' '};
extern const unsigned int qor_document_image_size = sizeof qor_document_image;
