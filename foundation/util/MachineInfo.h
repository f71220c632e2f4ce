// What the system asks of the machine: its name.
#pragma once

#include <QString>

// The host name of this machine, cut to 15 characters as the system's
// computer names are; empty when it cannot be had. Thread-safe.
QString GetComputerNameText();
