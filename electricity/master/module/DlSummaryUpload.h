// The two commands of the summary upload file as the electricity settings
// menu reaches them: writing this account set's summary upload file and
// accepting the files of other offices. The customers and fees layer
// implements them and the application installs one object for its whole
// life (tests install their own). The application that runs a command hands
// itself down: its open account set, data code and main window. GUI thread
// only.
#pragma once

class CTqApp;

class DlSummaryUpload
{
public:
    virtual ~DlSummaryUpload() = default;

    virtual void GenerateUploadFile(CTqApp &app) = 0;
    virtual void AcceptUploadFiles(CTqApp &app) = 0;

    // The installed object; while none is, one whose commands do nothing.
    static DlSummaryUpload *current();
    // Null installs that fallback again; gives the one installed before.
    static DlSummaryUpload *install(DlSummaryUpload *object);
};
