// The port of an installed printer, as the list printing settings keep it.
#pragma once

#include <QString>

// The port of the installed printer of that name. Qt names no ports, and a
// printer is opened by its name: the port is that name. The port is emptied
// first and stays empty when no printer has the name. Always true: Qt's
// list of printers cannot fail. GUI thread only.
bool GetLocalPrinterPort(const QString &printerName, QString *port);
