// What the system asks of the machine: its name and its user's.
#pragma once

#include <QString>

// The host name of this machine, cut to 15 characters as the system's
// computer names are; empty when it cannot be had. Thread-safe.
QString GetComputerNameText();
// The name the workstation's user logged in with, which a database server
// takes for the user when none is given; empty when it cannot be had.
// Thread-safe.
QString GetLoginNameText();
