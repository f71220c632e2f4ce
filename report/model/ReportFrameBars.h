// The main frame's bars around report windows: an opened report takes the
// whole frame (template box, information box, tool bar and status bar
// hidden), and once the last document window has closed the frame comes
// back as the operator left it, but for the information box.
#pragma once

class CTqMainFrm;
class Document;

namespace ReportFrameBars {

void HideForReport(CTqMainFrm *frame);
// When no document window but those of `closing` is left, shows the
// template box, tool bar and status bar, selects the template box's tab
// again and gives the active module's window the focus. True when it did.
bool RestoreAfterLast(CTqMainFrm *frame, const Document *closing);

} // namespace ReportFrameBars
