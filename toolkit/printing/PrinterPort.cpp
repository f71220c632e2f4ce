/*
 * Searches Qt's installed printers for an exact name match and returns that name as the port.
 */
#include "PrinterPort.h"

#include <QPrinterInfo>

bool GetLocalPrinterPort(const QString &printerName, QString *port)
{
    port->clear();
    for (const QPrinterInfo &printer : QPrinterInfo::availablePrinters()) {
        if (printer.printerName() == printerName) {
            *port = printer.printerName();
            break;
        }
    }
    return true;
}
