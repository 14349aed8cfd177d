// The MDI client object: the window of class MDICLIENT that fills the frame's client area
// and holds the document windows (MdiChild objects, which it owns as its children). Its
// messages are the system's own; the object only attaches to the window.
#pragma once

#include "framework/Window.h"
#include "winapi/mdi/Mdi.h"

class MdiClient : public Window {
public:
    explicit MdiClient(Window* parent);

    CLIENTCREATESTRUCT ClientAttr;  // the window menu and the first child id

    LPCSTR GetClassName() override;
    bool Create() override;

    // The active child object, or null.
    Window* GetActiveChild() const;
};
