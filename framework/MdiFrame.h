// The MDI frame object: the main window with a menu bar, the MDI client in its client area
// and the document windows inside the client. The frame owns the client object, the client
// owns the children. The window menu is the popup at ChildMenuPos of the bar; the client
// keeps the list of documents in it.
//
// The program specializes InitClientWindow (make the client object), InitChild (make a
// child object) and CreateChild (make one and create its window); tile, cascade, arranging
// the icons and closing the children are the framework's.
#pragma once

#include "framework/MdiChild.h"
#include "framework/MdiClient.h"
#include "framework/Window.h"

class MdiFrame : public Window {
public:
    // The bar from the menu resource `menuName` (none for null).
    MdiFrame(LPCSTR title, LPCSTR menuName, int childMenuPos = 1);

    MdiClient* ClientWindow = nullptr;  // owned as a child object
    int ChildMenuPos;

    virtual MdiClient* InitClientWindow();
    virtual MdiChild* InitChild();
    virtual MdiChild* CreateChild();
    MdiClient* GetClient() const { return ClientWindow; }

    void TileChildren(WPARAM how = 0);
    void CascadeChildren();
    void ArrangeIcons();
    // Asks each child (CanClose) and closes those that agree; false when one refused.
    bool CloseChildren();

    bool Create() override;
    void SetupWindow() override;
    void DefaultProcessing(Message& msg) override;
};
