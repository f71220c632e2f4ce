// The papers offered in the paper boxes of the list page setup and of the
// special print settings, in tenths of a millimetre, and the paper texts
// those boxes show and read: "宽 x 长" followed by the paper's name, or by
// " 自定义" for a size that is not in the list.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;

class CPaperList
{
public:
    // The eight entries, in their order.
    static const QStringList &Entries();
    // Fills the box with the entries.
    static void Fill(QComboBox *combo);
    // Shows the size in the box: the first entry beginning with
    // "%d x %d" is selected, otherwise that text and " 自定义" stand in
    // the edit field. Returns the text shown.
    static QString Show(QComboBox *combo, int width, int length);

    // Reads a typed paper text: leading blanks are dropped, the width is
    // the number at its start and must be written there exactly as a
    // decimal number (else nullopt); `length` receives the first number
    // after it, characters up to its first digit skipped, and stays as
    // it is when there is none.
    static std::optional<int> ReadSize(const QString &text, int *length);
};
