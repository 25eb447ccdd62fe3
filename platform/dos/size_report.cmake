# Prints the size of the viewer image beside the 4,051 bytes (FD3h) that the
# original layout has before the first record.
file(SIZE ${IMAGE} size)
math(EXPR diff "${size} - 4051")
math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
message(STATUS "viewer image: ${size} bytes (${hex}); the original layout: "
               "4051 bytes (0xFD3) before the first record; difference ${diff}")
