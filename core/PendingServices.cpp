// TEMPORARY: see PendingServices.h.
#include "core/PendingServices.h"

void BeginBusy() {}
void EndBusy() {}
bool MakeBackupCopy(const char*) { return false; }
