// What a form template opens its documents with, which the forms do not
// reach by themselves: the year database the documents read and write, and
// the main window whose document area takes their frames. Whoever registers
// a template gives it one (a module answers for the application it runs
// in, CFormDataType); the documents take it from their template.
//
// A document could run on a connection of its own: its template would be
// given a host answering with that connection. GUI thread only.
#pragma once

class CDatabase;
class CTqMainFrm;

class FormDocumentHost
{
public:
    virtual ~FormDocumentHost() = default;

    // The year database a document opened now works in; null when none is
    // open.
    virtual CDatabase *DocumentDatabase() = 0;
    // The main window; null when there is none.
    virtual CTqMainFrm *DocumentMainFrame() = 0;
};
