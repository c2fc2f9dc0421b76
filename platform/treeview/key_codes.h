// The tree's key codes: the runtime's numbering (platform/desktop/key_codes.h) of the keys
// the tree reads, the arrows, Enter, Escape, the editing keys and the characters typed.
#pragma once

#include "platform/desktop/key_codes.h"

class QKeyEvent;

namespace treeview {

namespace code = desktop::key;

// The code of the key press; code::kNone for a key that has none for the tree (a modifier
// alone, a function key) or a character outside Latin-1. Modifiers do not change the code.
int key_code(const QKeyEvent& event);

}  // namespace treeview
