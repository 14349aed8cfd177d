// The process's one Qt application object, created on first need: fonts are created and
// measured while the initialization file is read, before any window exists; message boxes
// and the message loop need it too.
#pragma once

// Creates the QApplication unless one exists. With no display named at all it uses Qt's
// offscreen platform, so that measuring works without a screen.
void EnsureQtApplication();
// The same with the program's own arguments, for the program body, before anything else
// needs Qt.
void InitializeQtApplication(int& argc, char** argv);
