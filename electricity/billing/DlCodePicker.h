// The code-table lists that the statistics dialogs open as pickers: card
// books, business offices, industries, tariff categories and network nodes
// (any level, of the database given). True with the chosen code when the
// operator chose one.
#pragma once

#include <QString>

class CDatabase;
class QWidget;

class DlCodePicker
{
public:
    enum Kind { CardBook, Office, Industry, Tariff, NetNode };

    static bool Pick(Kind kind, CDatabase *database, QWidget *parent, QString &code);
};
