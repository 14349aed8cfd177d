// A core file reaching up into the editor: the check must reject it.
#include "editor/TextBuffer.h"
