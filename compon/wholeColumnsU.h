// Qt's table widgets keep the grids' rule: every shown column at least as
// wide as its header caption (each of its lines) and as the values it
// holds, whatever width the code gave it; wider columns stay as they are.
// Thread-safety: GUI thread only.
#pragma once

class QTableWidget;

// From now on, after every change of the table's cells, headers or column
// count (once the change's events are done).
void KeepColumnsWhole(QTableWidget& table);
