// A day program on the terminal: the document image the binder generated
// for its day, run by the terminal front end.
#include "front_end.h"
#include "lifecycle.h"

extern const unsigned char qor_document_image[];
extern const unsigned int qor_document_image_size;

int main(int argc, char** argv) {
  return host::terminal::run_day_program(argc, argv, qor_document_image,
                                         qor_document_image_size, &viewer_main);
}
