#pragma once

class QApplication;

// Puts a style in front of the application's own that loads the title-bar icons once and hands
// every window frame the same icons; the style otherwise draws exactly as before. Call before the
// first window is made.
void installSharedTitleBarIcons(QApplication& application);
