// TEMPORARY, to be deleted when the busy state and the backup copy land: their declarations,
// so that the settings code can call them by their names now. PendingServices.cpp holds
// stand-ins that do nothing (no busy state, no backup is made).
#pragma once

void BeginBusy();
void EndBusy();
bool MakeBackupCopy(const char* path);
