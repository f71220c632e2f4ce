// The documents of the electricity module's statistics as its templates
// open them: the management reports (form kinds 240 to 245) and the fee
// statistics (184 to 189), with their view. The customers and fees layer
// implements them and the application installs one object for its whole
// life (tests install their own). GUI thread only.
#pragma once

class CTqDoc;
class Document;
class View;

class DlStatisticsForms
{
public:
    // The form kinds, six of each: by office, industry, substation, line,
    // transformer and tariff category.
    static constexpr int kFirstReportKind = 240;
    static constexpr int kFirstFeeStatisticsKind = 184;
    static constexpr int kKindsEach = 6;
    static bool IsReportKind(int formKind)
    {
        return formKind >= kFirstReportKind && formKind < kFirstReportKind + kKindsEach;
    }
    static bool IsFeeStatisticsKind(int formKind)
    {
        return formKind >= kFirstFeeStatisticsKind && formKind < kFirstFeeStatisticsKind + kKindsEach;
    }

    virtual ~DlStatisticsForms() = default;

    // A new document of the kind; null when there is none.
    virtual CTqDoc *MakeDocument(int formKind) = 0;
    // The view of such a document; null leaves the form's plain view.
    virtual View *MakeView(Document *document) = 0;

    // The installed object; while none is, one that makes nothing.
    static DlStatisticsForms *current();
    // Null installs that fallback again; gives the one installed before.
    static DlStatisticsForms *install(DlStatisticsForms *object);
};
