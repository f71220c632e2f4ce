// The unit width of printed lines on a device.
#pragma once

class QPaintDevice;

// The unit width of printed lines: on a paged device (a printer or a PDF
// file) whose printable width in millimetres is positive, its device pixels
// per quarter millimetre when that is above 0; otherwise (the screen, an
// image) 1. A null device gives 1. Call from the GUI thread.
int GetPrintScale(const QPaintDevice *device);
