// The string table: texts of the program looked up by number.
#pragma once

#include <QString>

// The text of that number; empty when there is none.
QString LoadResourceString(int id);
