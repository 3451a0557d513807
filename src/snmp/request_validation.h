// The checks the request window runs on OK before it writes SNMP_Manager.xml.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/check_result.h"
#include "grid/cell_views.h"
#include "grid/grid.h"
#include "i18n/text_table.h"

namespace tessitor {

// 0 when the OID text is acceptable, else the first fault found:
// 1 longer than 61 characters, 2 a character other than a digit or '.',
// 3 starts with '.', 4 ends with '.', 5 two '.' next to each other,
// 6 a part above 4294967295 (or too long to read). An empty text gives 0.
int Check_OID(std::string_view oid);

// A version 3 user name (is_user) or password: 0 acceptable, 1 longer than 15
// characters, 2 too short (empty user, password under 8), 3 a character other
// than an ASCII letter or digit.
int Check_V3_Text(std::string_view text, bool is_user);

// Checks every enabled row of the request table, then that no blank IP
// Address has filled rows below it, then that no two enabled rows address the
// same OID of one agent with one version. nullopt when the table passes, else
// the first fault with its row and column.
CheckResult Controllo_dati(const Grid &grid, const TextTable &texts);
// The same rules over the views of a loaded file (the command line's check).
CheckResult Controllo_dati(const CellViews &rows, const TextTable &texts);

// A document with more request rows than the window shows: the rows after
// the 512th would reach the device without any check.
CheckResult Check_Request_Table_Size(int document_rows, const TextTable &texts);

} // namespace tessitor
