// The editors' dialogs: the small format dialogs (paragraph, tab stops,
// bullets, page layout, symbol, table, borders, font), which work on the
// editor's document in the formats the RTF layer keeps and answer whether
// they changed anything; opening and saving files, inserting a picture and
// printing. All run through the modal runner.
// Thread-safety: GUI thread only.
#pragma once

#include <QMenu>
#include <QString>
#include <QTextDocument>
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

// The editors' save and open dialogs run through the modal runner; a test
// answers them like any other form.
QString ChooseSaveFile(QWidget* owner, const QString& folder, const QString& name,
                       const QString& filter);
QString ChooseOpenFile(QWidget* owner, const QString& folder, const QString& filter);

// The font dialog for the selection or the typing position.
bool LettertypeDialoog(QWidget* owner, QTextEdit* editor);
// A picture file chosen from the folder goes in at the cursor; a file that
// cannot be read gets its message.
void PlaatjeVanBestand(QWidget* owner, QTextEdit* editor, const QString& folder);
// The document through the print dialog, or on screen as it will print;
// pages are numbered in the footer.
void PrintDocument(QWidget* owner, const QTextDocument& doc);
void PrintDocumentPreview(QWidget* owner, const QTextDocument& doc);

// The dialogs as items of the menu, on the editor the function answers;
// afterPageLayout runs after a changed page layout.
void VoegOpmaakDialogenToe(QMenu* menu, QWidget* owner, std::function<QTextEdit*()> editor,
                           std::function<void()> afterPageLayout = {});
