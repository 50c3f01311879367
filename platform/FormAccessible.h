#pragma once

// Registers with Qt how screen readers see the widget layer: the form's window with the window
// role, its buttons, and a table for every drawn control that has an accessible grid. Safe to
// call more than once.
void InstallAccessibility();
