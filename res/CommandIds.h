// Command ids: the standard numbers of the file, edit, window and help
// commands and the program's own, shared by menus, tool bars, accelerators,
// lists, trees and dialogs.
#pragma once

namespace Cmd {

// Standard commands.
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePageSetup = 57605;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608;
constexpr int FilePrintPreview = 57609;
// The entries of the recent-file list, the first of four.
constexpr int FileMruFile1 = 57616;
constexpr int RecentFileCount = 4;
constexpr int EditClear = 57632;
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditFind = 57636;
constexpr int EditPaste = 57637;
constexpr int EditReplace = 57641;
constexpr int EditSelectAll = 57642;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
constexpr int WindowNew = 57648;
constexpr int WindowCascade = 57650;
constexpr int WindowTileHorz = 57651;
constexpr int WindowTileVert = 57652;
constexpr int WindowSplit = 57653;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int HelpIndex = 57666;
constexpr int HelpFinder = 57667;
constexpr int HelpUsing = 57668;
constexpr int ContextHelp = 57669;
constexpr int Help = 57670;
constexpr int DefaultHelp = 57671;

// The program's shared commands of lists, trees and dialogs.
constexpr int Calculator = 43002;
constexpr int New = 43004;
constexpr int Open = 43005;
constexpr int Modify = 43006;
constexpr int Delete = 43007;
constexpr int Back = 43012;
constexpr int Forward = 43013;
constexpr int HideBar = 43020;
constexpr int MinimizeBar = 43021;
constexpr int ChangeBackground = 43022;

// The views, selection and find commands of lists.
constexpr int ViewLargeIcons = 43008;
constexpr int ViewSmallIcons = 43009;
constexpr int ViewList = 43010;
constexpr int ViewDetails = 43011;
constexpr int InvertSelection = 43025;
constexpr int EditRepeat = 57640;

// The application's commands and the main frame's bars.
constexpr int Login = 43100;
constexpr int TemplateBox = 43101;
constexpr int InfoBox = 43102;
constexpr int Operators = 43104;
constexpr int Password = 43105;
constexpr int YearFileInfo = 43108;
constexpr int YearEndTransfer = 43109;
constexpr int BusinessMonth = 43110;
constexpr int Backup = 43117;
constexpr int Restore = 43118;
constexpr int ToolBar = 43120;
constexpr int StatusBar = 43121;
constexpr int RenameModule = 43122;
constexpr int DataCheck = 43123;
constexpr int SqlMaintenance = 43125;
constexpr int SpecialPrint = 43129;
constexpr int ImportStdInterface = 43131;
constexpr int ExportStdInterface = 43132;

// The account-set tree of the login.
constexpr int RefreshTree = 43112;
constexpr int DataSource = 43124;

// A document of the electricity module reads its rows again (also F5).
constexpr int RefreshRows = 43112;

// The electricity module's settings.
constexpr int SystemParameters = 44300;
constexpr int PowerNetwork = 44301;
constexpr int Departments = 44302;
constexpr int UserClasses = 44303;
constexpr int CardBooks = 44304;
constexpr int PriceClasses = 44306;
constexpr int FeeCheck = 44307;
constexpr int BranchCompanies = 44358;
constexpr int CustomerNumbers = 44368;
// The period directory offered in the supply-network dialog's list.
constexpr int NetworkPeriods = 44312;
constexpr int GenerateUpload = 43127;
constexpr int AcceptUpload = 43128;

// The field list of the special print settings.
constexpr int CoordinateChart = 43019;
constexpr int RestoreDefaults = 43203;

// The variable list: replace the variables by the set's defaults.
constexpr int LoadDefaultVariables = 43204;

// The rights list of the operators dialog: grant or revoke the selected.
constexpr int GrantRevoke = 43116;

// A form document: its properties sheet and the save-as-text wizard.
constexpr int DocProperties = 43405;
constexpr int SaveAsText = 43409;
// The grids of the properties sheet: the document's defaults again.
constexpr int TakeDefaults = 43406;
// A form view: the current row shown as a card.
constexpr int ShowCard = 43414;

// A form view: overlay printing on pre-printed paper and its preview,
// pasting one value into many cells, blank rows, odd or even pages only.
constexpr int OverlayPrint = 43400;
constexpr int PasteIntoCells = 43401;
constexpr int PasteDownColumn = 43402;
constexpr int InsertRowAtCurrent = 43403;
constexpr int InsertRowAfterCurrent = 43404;
constexpr int OverlayPreview = 43408;
constexpr int PrintOddPages = 43412;
constexpr int PrintEvenPages = 43413;

// The template list of a form module: a copy of a stored form, and the
// export and import of document-structure files.
constexpr int AddFormVariant = 43407;
constexpr int ExportStructures = 43410;
constexpr int ImportStructures = 43411;

// The report tree: report files opened through a file dialog, and the
// report groups.
constexpr int EditReportGroups = 43345;
constexpr int EditGroupFormats = 43346;
constexpr int OpenByGroup = 43347;
constexpr int OpenReportFiles = 43350;

// A report document: save as text and the storage of the report.
constexpr int SaveReportAsText = 33358;
constexpr int StoreReportInFiles = 43349;
constexpr int StoreReportInDatabase = 32850;
// The report directory: child tables generated under a table, a copied
// child-table structure pasted, report data exported and loaded; in a
// report window also its own table copied and a copied report pasted.
constexpr int MakeMonthTables = 33355;
constexpr int MakeQuarterTables = 33356;
constexpr int MakeUnitTables = 33357;
constexpr int PasteStructure = 43351;
constexpr int ExportReports = 43352;
constexpr int LoadReports = 43353;
constexpr int CopyReport = 43354;
constexpr int PasteReport = 43355;

// The report view: the cell part typed into, the print orders, the jobs of
// the fill menu, formats, alignments, table lines and the format bar.
constexpr int EditParentText = 43313;
constexpr int EditChildText = 43314;
constexpr int EditAuditFormula = 43315;
constexpr int EditFetchFormula = 43316;
constexpr int PrintByRows = 43325;
constexpr int PrintByColumns = 43326;
constexpr int ReportVariables = 43119;
constexpr int ReportCalc = 43319;
constexpr int ReportAudit = 43320;
constexpr int ReportSummary = 43323;
constexpr int ReportPassword = 43324;
constexpr int FontDialog = 43301;
constexpr int InsertRowsColumns = 43302;
constexpr int TableLines = 43303;
constexpr int CellLayout = 43304;
constexpr int RowColumnSizes = 43305;
constexpr int FormatBar = 43306;
constexpr int DeleteRowsColumns = 43317;
constexpr int NumberFormat = 43318;
constexpr int Bold = 32787;
constexpr int Italic = 43308;
constexpr int Underline = 43309;
constexpr int AlignLeft = 43310;
constexpr int AlignCentre = 43311;
constexpr int AlignRight = 43312;
constexpr int AlignSpread = 43327;
constexpr int AlignAcrossLeft = 43328;
constexpr int AlignAcrossCentre = 43329;
constexpr int AlignAcrossRight = 43330;
constexpr int AlignAcrossSpread = 43331;
constexpr int AlignRowsTop = 43332;
constexpr int AlignRowsBottom = 43333;
constexpr int AlignVertCentre = 43334;
constexpr int AlignRowsCentre = 43335;
constexpr int LinesFrameThickGridThin = 43336;
constexpr int LinesFrameThickNoGrid = 43337;
constexpr int LinesAllThin = 43338;
constexpr int LinesFrameThick = 43339;
constexpr int LinesFrameThin = 43340;
constexpr int LinesGridThick = 43341;
constexpr int LinesGridThin = 43342;
constexpr int LinesNoGrid = 43343;
constexpr int LinesNoFrame = 33354;

// A form window's own bars, toggled from the completed form menu.
constexpr int ViewToolBar = 59392;
constexpr int ViewStatusBar = 59393;

} // namespace Cmd

// Answers of dialogs and their standard buttons.
namespace DlgId {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Enter = 3;
} // namespace DlgId
