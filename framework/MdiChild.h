// An MDI child object: a document window inside the MDI client. Its window is created
// through the client (WM_MDICREATE), and default processing is the MDI child's.
#pragma once

#include "framework/Window.h"

class MdiChild : public Window {
public:
    // `parent` is the MdiClient object, which owns the child.
    MdiChild(Window* parent, LPCSTR title = nullptr);

    LPCSTR GetClassName() override;
    bool Create() override;
    void DefaultProcessing(Message& msg) override;
};
