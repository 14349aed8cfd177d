/*
 * Answers metric queries from the live screen size and a table of fixed values, and hands the
 * double-click time through to Qt's style hints. GetSystemMetrics tries the screen indexes first
 * and then scans the table. Reading the double-click time does not start Qt, while setting it
 * does.
 */
#include "winapi/user/SystemMetrics.h"

#include "winapi/gdi/DeviceContext.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/QtApplication.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {
constexpr UINT kDefaultDoubleClickTime = 500;

// Fixed metrics, by index.
struct FixedMetric {
    int Index;
    int Value;
};

// Found by comparing Index, so the order of entries is free. Indexes without an entry, such as 24
// to 27, give 0.
constexpr FixedMetric kFixedMetrics[] = {
    {SM_CXVSCROLL, 17},   {SM_CYHSCROLL, 17},   {SM_CYCAPTION, 20},     {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},     {SM_CXDLGFRAME, 4},   {SM_CYDLGFRAME, 4},     {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},    {SM_CXICON, 32},      {SM_CYICON, 32},        {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},    {SM_CYMENU, 18},      {SM_CYKANJIWINDOW, 0},  {SM_MOUSEPRESENT, 1},
    {SM_CYVSCROLL, 17},   {SM_CXHSCROLL, 17},   {SM_DEBUG, 0},          {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 100},      {SM_CYMIN, 27},       {SM_CXSIZE, 18},        {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},      {SM_CYFRAME, 4},      {SM_CXMINTRACK, 100},   {SM_CYMINTRACK, 27},
    {SM_CXDOUBLECLK, 4},  {SM_CYDOUBLECLK, 4},  {SM_CXICONSPACING, 68}, {SM_CYICONSPACING, 72},
    {SM_MENUDROPALIGNMENT, 0}, {SM_PENWINDOWS, 0}, {SM_DBCSENABLED, 0}, {SM_CMOUSEBUTTONS, 3},
};
}

int GetSystemMetrics(int index)
{
    const DeviceMetrics& screen = ScreenMetrics();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return screen.Width;
    case SM_CYSCREEN: return screen.Height;
    // The caption height comes from the table, so the recursion is one level deep: a 480 line
    // screen gives 480 - 20 = 460.
    case SM_CYFULLSCREEN: return screen.Height - GetSystemMetrics(SM_CYCAPTION);
    default: break;
    }
    for (const FixedMetric& m : kFixedMetrics) {
        if (m.Index == index)
            return m.Value;
    }
    return 0;
}

UINT GetDoubleClickTime()
{
    if (!QtApplicationExists())
        return kDefaultDoubleClickTime;
    return static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void SetDoubleClickTime(UINT milliseconds)
{
    EnsureQtApplication();
    // Zero restores the default of 500 ms.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(
        static_cast<int>(milliseconds ? milliseconds : kDefaultDoubleClickTime));
}
