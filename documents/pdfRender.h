// PDF output of a document, in process with QPdfWriter: the page size,
// margins and orientation of the document's page layout, its page breaks and
// page-break-before, its page fields filled per page, and a hook that draws
// on every page (the previews' page footer).
#pragma once

#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextDocument>
#include <functional>
#include <memory>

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

// The document as it is printed: a copy laid out in twips and paginated at
// its body size, a paragraph that keeps with the next one moved to the next
// one's page, page fields filled. Line positions of the copy are twips
// from the top of the first page's body; page n (from 0) starts at
// n x body height.
std::unique_ptr<QTextDocument> PrintLayout(const QTextDocument& doc);

// Renders the document on a paged device (a PDF writer or a printer): the
// device takes the document's paper and orientation; the document itself is
// not changed. Answers the number of pages.
int RenderDocument(const QTextDocument& doc, QPagedPaintDevice& device,
                   const TPdfOptions& options = {});
// The same as PDF.
int RenderPdf(const QTextDocument& doc, QIODevice& out, const TPdfOptions& options = {});
// The same into a file; raises EZylException when the file cannot be written.
int RenderPdf(const QTextDocument& doc, const QString& fileName, const TPdfOptions& options = {});

// The previews' page footer: "-<page>-" in Arial 10 points, black, centred
// in the upper half of the bottom margin.
TPdfPageHook PageNumberFooter();

// Fills the page fields of a paginated document (page size set) with their
// numbers: page, next page, previous page and page count.
void FillPageFields(QTextDocument& doc);
