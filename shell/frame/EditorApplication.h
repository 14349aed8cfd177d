// The application object: it makes the main frame with the instance title and the menu
// resource, and translates the program's editing keys.
#pragma once

#include "framework/Application.h"

class EditorApplication : public Application {
public:
    explicit EditorApplication(LPCSTR name);
    ~EditorApplication() override;
    void InitMainWindow() override;
};
