// What the system asks of the machine: its name and the scale of a printer.
#pragma once

#include <QString>

class QPaintDevice;

// The host name of this machine, cut to 15 characters as the system's
// computer names are; empty when it cannot be had. Thread-safe.
QString GetComputerNameText();

// The unit width of printed lines: on a paged device (a printer or a PDF
// file) whose printable width in millimetres is positive, its device pixels
// per quarter millimetre when that is above 0; otherwise (the screen, an
// image) 1. A null device gives 1. Call from the GUI thread.
int GetPrintScale(const QPaintDevice *device);
