// The editor's small format dialogs: paragraph, tab stops, bullets, page
// layout, symbol, table and borders. Each works on the editor's document in
// the formats the RTF layer keeps and runs through the modal runner; each
// answers whether it changed anything.
// Thread-safety: GUI thread only.
#pragma once

#include <QMenu>
#include <QTextEdit>
#include <functional>

bool ParagraafDialoog(QWidget* owner, QTextEdit* editor);
bool TabsDialoog(QWidget* owner, QTextEdit* editor);
bool OpsommingDialoog(QWidget* owner, QTextEdit* editor);
bool PaginaOpmaakDialoog(QWidget* owner, QTextEdit* editor);
bool SymboolDialoog(QWidget* owner, QTextEdit* editor);
bool TabelDialoog(QWidget* owner, QTextEdit* editor);
// The borders of the table at the cursor; without a table it says so.
bool RandenDialoog(QWidget* owner, QTextEdit* editor);

// The dialogs as items of the menu, on the editor the function answers;
// afterPageLayout runs after a changed page layout.
void VoegOpmaakDialogenToe(QMenu* menu, QWidget* owner, std::function<QTextEdit*()> editor,
                           std::function<void()> afterPageLayout = {});
