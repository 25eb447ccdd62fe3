// The command keys other than paging and quitting: find, repeat, chapter
// jump, disk copy, print and help. Nothing here works in pause mode.
#pragma once

#include <stdint.h>

#include "keys.h"

enum class CommandOutcome : uint8_t { not_command, command_done, search_due };

CommandOutcome do_command_key(KeyCode code);
