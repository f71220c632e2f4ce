/*
 * Makes a report view for a report document, or nullptr for any other document, and makes report
 * child frames.
 */
#include "ReportWindows.h"

#include "CTqbbChildFrm.h"
#include "CTqbbView.h"

#include "report/model/CTqbbDoc.h"

namespace ReportWindows {

View *MakeView(Document *document)
{
    auto *report = qobject_cast<CTqbbDoc *>(document);
    return report ? new CTqbbView(report) : nullptr;
}

CTqbbChildFrm *MakeFrame()
{
    return new CTqbbChildFrm;
}

} // namespace ReportWindows
