#pragma once

#include <span>

#include "app/tabs/TabContext.h"

class QWidget;

namespace marvessa {

// One tab of the window: its caption, how it is made, and how its error box
// words an error in the input.
struct TabEntry {
    const char* title;
    QWidget* (*make)(TabContext context);
    ErrorWording wording;
    // The window opens on this tab.
    bool shownFirst = false;
};

// The window's tabs, in the order of the tab bar.
std::span<const TabEntry> WindowTabs();

}  // namespace marvessa
