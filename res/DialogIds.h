// Dialog ids: the number of each dialog, which also names its background
// picture file and its remembered position.
#pragma once

namespace Idd {

constexpr int Calculator = 800;
constexpr int WaitBox = 802;

// Find in a list and the folder browse dialog.
constexpr int ListFind = 803;
constexpr int FolderBrowse = 804;

// The shell's start-up and frame dialogs.
constexpr int Splash = 805;
constexpr int ModuleName = 818;

// The login, its data source, the account sets and the year files, the
// business-month calendar.
constexpr int OdbcSource = 799;
constexpr int NewAccountSet = 808;
constexpr int BusinessMonth = 814;
constexpr int OpenDataFile = 815;
constexpr int YearFileInfo = 816;

// Printing: fonts, list page setup, special print settings.
constexpr int SpecialPrint = 819;
constexpr int PrintField = 821;
constexpr int FontSet = 830;
constexpr int ListPageSetup = 947;
// The page setup of a form, find and replace in a form.
constexpr int FormPageSetup = 850;
constexpr int FormFind = 851;
// The properties sheet of a form: its pages and the dialogs behind them.
constexpr int PublicPage1 = 852;
constexpr int PublicPage2 = 853;
constexpr int ColumnAttr = 854;
constexpr int PublicPage3 = 855;
constexpr int ColumnHead = 856;
constexpr int PublicPage4 = 857;
constexpr int HeadTailField = 858;
// The save-as-text wizard's three steps.
constexpr int SaveAsText1 = 847;
constexpr int SaveAsText2 = 848;
constexpr int SaveAsText3 = 849;
// The page setup of a card.
constexpr int CardPageSetup = 970;

// The administration: year-end carry-over, operators and their rights, the
// password, backup and restore.
constexpr int YearEndTransfer = 809;
constexpr int OperatorRights = 810;
constexpr int OperatorEdit = 811;
constexpr int Password = 812;
constexpr int BackupRestore = 817;

// The about box and SQL maintenance.
constexpr int About = 807;
constexpr int SqlMaint = 795;

// Report saving and calculation.
constexpr int ReportSave = 832;
constexpr int ReportCalc = 834;
constexpr int ReportAudit = 838;
constexpr int ReportSummary = 839;
constexpr int ReportPageSetup = 831;

// The report view's format dialogs: rows and columns inserted or deleted,
// cell alignment, table lines, row heights and column widths, the
// numeric format of cells.
constexpr int RowColumnOp = 825;
constexpr int CellAlign = 826;
constexpr int TableLine = 828;
constexpr int RowColumnSize = 829;
constexpr int CellNumberFormat = 833;

// Report passwords: the prompt, the setting and its confirmation.
constexpr int ReportPassword = 835;
constexpr int ReportPasswordSet = 836;
constexpr int ReportPasswordConfirm = 837;
// The export and load of report data.
constexpr int ReportExchange = 794;

// Report groups: opening by group, the entries and an entry, the formats
// and one of their items.
constexpr int ReportGroupOpen = 841;
constexpr int ReportGroups = 842;
constexpr int ReportGroupEdit = 843;
constexpr int ReportGroupFormats = 844;
constexpr int ReportGroupFormatEdit = 845;

// The variables of formulas: a variable set and one variable.
constexpr int VarTable = 820;
constexpr int VarEdit = 822;

// The data-relation checks and one of their themes.
constexpr int DataCheck = 797;
constexpr int DataCheckTheme = 798;

// The electricity module: the system parameters and a table's periods.
constexpr int SysParam = 948;
constexpr int SysParamEdit = 949;
constexpr int TablePeriod = 955;
// The management reports' open dialog and the conditions of the fee
// statistics.
constexpr int DlReportOpen = 994;
constexpr int DfSumCond = 961;

// The card books: their list and the edit of one.
constexpr int CardBookList = 963;
constexpr int CardBookEdit = 960;
// The electricity module: the supply network and a node of it, the code
// tables' lists (the periods' resource) and their edit dialogs of three
// and of two fields.
constexpr int PowerNetwork = 950;
constexpr int NetNodeEdit = 951;
constexpr int CodeTable = 955;
constexpr int CodeTableEdit3 = 956;
constexpr int CodeTableEdit2 = 957;
// The query of the supply-network table.
constexpr int ElnetQuery = 978;

} // namespace Idd
