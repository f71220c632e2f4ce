// The makers of report windows that the report module's template uses:
// the report view as a pane, and the report child frame.
#pragma once

class CTqbbChildFrm;
class Document;
class View;

namespace ReportWindows {

View *MakeView(Document *document);
CTqbbChildFrm *MakeFrame();

} // namespace ReportWindows
