// PDF output of a document, in process with QPdfWriter: the page size,
// margins and orientation of the document's page layout, its page breaks and
// page-break-before, its page fields filled per page, and a hook that draws
// on every page (the previews' page footer).
#pragma once

#include <QIODevice>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextDocument>
#include <functional>

// What a page hook gets, in twips from the page's top-left corner; the
// painter draws in twips too.
struct TPdfPage {
  int page = 1;  // from 1
  int pageCount = 1;
  QRectF paper;  // the whole page
  QRectF body;   // inside the margins
};
using TPdfPageHook = std::function<void(QPainter& painter, const TPdfPage& page)>;

struct TPdfOptions {
  TPdfPageHook onPage;  // drawn after the page's text
  QString title;
};

// Renders the document; the document itself is not changed. Answers the
// number of pages.
int RenderPdf(const QTextDocument& doc, QIODevice& out, const TPdfOptions& options = {});
// The same into a file; raises EZylException when the file cannot be written.
int RenderPdf(const QTextDocument& doc, const QString& fileName, const TPdfOptions& options = {});

// Fills the page fields of a paginated document (page size set) with their
// numbers: page, next page, previous page and page count.
void FillPageFields(QTextDocument& doc);
