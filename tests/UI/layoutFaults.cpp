// The checks of a shown window, widget by widget, with the room each text
// needs measured in the font the widget paints it with.
#include "UI/layoutFaults.h"

#include <cxxabi.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "compon/SortGrid.h"
#include "compon/imageListU.h"
#include "compon/skplabel.h"
#include "compon/zylButtons.h"

namespace {

// Walks the visible widgets under a window and turns each layout fault into one line of text in
// the caller's vector. Children checks how siblings lie in their parent and against each other,
// then passes each one to Widget, which picks a check by type. Containers lead back into Children,
// so the walk goes down until it meets a leaf or a widget that Opaque stops. The leaf checks
// compare the pixels a text or image needs with the pixels it has, and report through Fault. The
// vector is held by reference and must outlive the checker.
class TChecker {
 public:
  explicit TChecker(std::vector<std::string>& faults) : faults_(faults) {}

  // Collects the children first, then compares each pair once, since j starts past i. An overlap
  // is therefore reported a single time, on the widget that comes first in the parent's child
  // order. With contained set, each child must also lie within the parent.
  void Children(QWidget& parent, bool contained) {
    std::vector<QWidget*> shown;
    for (QObject* o : parent.children()) {
      auto* w = qobject_cast<QWidget*>(o);
      // Child windows have a frame of their own and screen coordinates, so they don't take part in
      // this parent's layout. Until the window is shown isVisible() is false for its children, and
      // the walk finds nothing to check.
      if (w == nullptr || w->isWindow() || !w->isVisible()) continue;
      shown.push_back(w);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      QWidget* w = shown[i];
      // A child's geometry is in its parent's coordinates and parent.rect() starts at 0,0, so the
      // two compare directly. In a parent 200 wide, a child at x 150 and 60 wide ends at 210 and
      // is reported.
      if (contained && !parent.rect().contains(w->geometry()))
        Fault(*w, "lies outside its parent " + Name(parent) + ": " + Rect(w->geometry()) + " in " +
                      Rect(parent.rect()));
      for (size_t j = i + 1; j < shown.size(); ++j) {
        // A size grip sits in its window's corner over whatever is there.
        if (qobject_cast<QSizeGrip*>(w) || qobject_cast<QSizeGrip*>(shown[j])) continue;
        // Neighbours that only touch share no pixel: one at x 0 and 100 wide beside one at x 100
        // gives an empty intersection.
        const QRect both = w->geometry() & shown[j]->geometry();
        if (!both.isEmpty()) Fault(*w, "overlaps " + Name(*shown[j]) + " by " + Rect(both));
      }
      Widget(*w);
    }
  }

 private:
  // The first match wins, so the order counts. Tables, trees and scroll areas are all
  // QAbstractScrollArea to Qt, and would be skipped unchecked if the Opaque test came before
  // theirs.
  void Widget(QWidget& w) {
    if (auto* grid = dynamic_cast<TSortGrid*>(&w)) return Grid(*grid);
    if (auto* table = qobject_cast<QTableWidget*>(&w)) return Table(*table);
    if (auto* tree = qobject_cast<QTreeView*>(&w)) return Tree(*tree);
    if (auto* label = qobject_cast<QLabel*>(&w)) return Label(*label);
    if (auto* label = dynamic_cast<TSKPLabel*>(&w)) return WrappedLabel(*label);
    if (auto* button = dynamic_cast<TZylButtonBase*>(&w)) return PaintedButton(*button);
    if (auto* button = qobject_cast<QAbstractButton*>(&w)) return Button(*button);
    if (auto* tabs = qobject_cast<QTabBar*>(&w)) return Tabs(*tabs);
    // The content is measured against its own rectangle and not against the viewport, so content
    // larger than the area is no fault in itself.
    if (auto* scroll = qobject_cast<QScrollArea*>(&w)) {
      // The content scrolls: only its own children must fit it.
      if (scroll->widget() != nullptr && scroll->widget()->isVisible())
        Children(*scroll->widget(), true);
      return;
    }
    // No return here, unlike the lines above: after its title, a group box still has its children
    // checked as a container.
    if (auto* box = qobject_cast<QGroupBox*>(&w)) GroupTitle(*box);
    if (Opaque(w)) return;
    Children(w, true);
  }

  // Qt's composite widgets lay out their own parts.
  static bool Opaque(QWidget& w) {
    // True ends the walk at this widget. Its own place was already checked by Children; only its
    // inner parts go unvisited. A QSplitter is not in the list, just its handle, so the panes of a
    // splitter are still checked.
    return qobject_cast<QAbstractScrollArea*>(&w) || qobject_cast<QAbstractSpinBox*>(&w) ||
           qobject_cast<QComboBox*>(&w) || qobject_cast<QLineEdit*>(&w) ||
           qobject_cast<QToolBar*>(&w) || qobject_cast<QMenuBar*>(&w) ||
           qobject_cast<QStatusBar*>(&w) || qobject_cast<QProgressBar*>(&w) ||
           qobject_cast<QAbstractSlider*>(&w) || qobject_cast<QCalendarWidget*>(&w) ||
           qobject_cast<QSplitterHandle*>(&w) || dynamic_cast<TChopLabel*>(&w);
  }

  void Label(QLabel& label) {
    // A label that shows a picture, or nothing, has no text to measure.
    if (label.text().isEmpty() || !label.pixmap().isNull()) return;
    const QSize need = label.minimumSizeHint();
    if (label.wordWrap()) {
      // The height of a wrapping text depends on the width, so it is asked for at the width the
      // label really has. The least width is tested apart from it, because a word too long to
      // break can be cut while the height is enough. One label can thus give two faults.
      const int height = label.heightForWidth(label.width());
      if (height > label.height() + 1) Fault(label, Needs(label.width(), height, label.size()));
      if (need.width() > label.width() + 1) Fault(label, NeedsWidth(need.width(), label.width()));
      return;
    }
    // One pixel of slack: a label 100 wide passes with a need of 101 and fails with 102.
    if (need.width() > label.width() + 1 || need.height() > label.height() + 1)
      Fault(label, Needs(need.width(), need.height(), label.size()));
  }

  // Uses the lines the label itself has wrapped, so the check follows its own line breaks. Each
  // line too wide for the wrap width is a fault of its own.
  void WrappedLabel(TSKPLabel& label) {
    const QStringList& lines = label.DisplayLines();
    if (lines.isEmpty()) return;
    const QFontMetrics fm(label.font());
    for (const QString& line : lines)
      if (fm.horizontalAdvance(line) > label.WrapWidth())
        Fault(label, "line \"" + line.toStdString() + "\" " +
                         NeedsWidth(fm.horizontalAdvance(line), label.WrapWidth()));
    // The lower edge of the last line. With a first line at 2 and three lines of 15 this is 47: a
    // label 46 high passes by the pixel of slack, one 45 high does not.
    const int bottom = label.FirstLineTop() + static_cast<int>(lines.size()) * label.LineHeight();
    if (bottom > label.height() + 1)
      Fault(label, std::to_string(lines.size()) + " lines need " + std::to_string(bottom) +
                       " px height, it has " + std::to_string(label.height()));
  }

  // The painted buttons draw their text centred right of the image (which
  // stands 6 pixels from the left, the text from 36) or between 4-pixel
  // frames, and the image centred in the height.
  void PaintedButton(TZylButtonBase& button) {
    // Null means that no image is counted, and it selects the text-only sums below.
    const TImageList* images = button.HasImage() ? ActionImages(button.Action()) : nullptr;
    if (dynamic_cast<TZylImgButton*>(&button)) {
      if (images != nullptr &&
          (images->Width() > button.width() || images->Height() > button.height()))
        Fault(button, "image " + Needs(images->Width(), images->Height(), button.size()));
      // For an image button only the image is judged; a text it may carry is not measured.
      return;
    }
    if (!dynamic_cast<TZylBitButton*>(&button) && !dynamic_cast<TZylGraphicButton*>(&button))
      return;
    const QFontMetrics fm(button.font());
    // A text of only spaces counts as none. TextShowMnemonic leaves the & of a shortcut out of the
    // width.
    const int text = button.text().trimmed().isEmpty()
                         ? 0
                         : fm.size(Qt::TextShowMnemonic, button.text()).width();
    // A text 50 wide needs 50 + 8 = 58 without an image and 36 + 50 + 4 = 90 with one. An image 16
    // wide without text needs 16 + 12 = 28. The height is that of the font plus 4, or of the image
    // if that is taller.
    int width = text + 8, height = fm.height() + 4;
    if (images != nullptr) {
      width = text > 0 ? 36 + text + 4 : images->Width() + 12;
      height = std::max(height, images->Height());
    }
    if (width > button.width() || height > button.height())
      Fault(button, Needs(width, height, button.size()));
  }

  void Button(QAbstractButton& button) {
    if (button.text().isEmpty()) return;
    const QFontMetrics fm(button.font());
    if (qobject_cast<QCheckBox*>(&button) || qobject_cast<QRadioButton*>(&button)) {
      // The size hint includes the indicator and its gap, which the width of the text alone would
      // miss.
      const int width = button.sizeHint().width();
      if (width > button.width() || fm.height() > button.height())
        Fault(button, Needs(width, fm.height(), button.size()));
      return;
    }
    // What the style adds to the text and the icon, without its least width.
    const QStyle* style = button.style();
    int width = fm.size(Qt::TextShowMnemonic, button.text()).width() +
                style->pixelMetric(QStyle::PM_ButtonMargin) +
                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (!button.icon().isNull()) width += button.iconSize().width() + 4;
    // Replaces the sum above instead of adding to it: a tool button's hint already counts its
    // icon, and where the text stands relative to it.
    if (auto* tool = qobject_cast<QToolButton*>(&button)) width = tool->sizeHint().width();
    if (width > button.width() || fm.height() > button.height())
      Fault(button, Needs(width, fm.height(), button.size()));
  }

  void Tabs(QTabBar& tabs) {
    const QFontMetrics fm(tabs.font());
    const int space = tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
    for (int i = 0; i < tabs.count(); ++i) {
      if (!tabs.isTabVisible(i)) continue;
      int width = fm.size(Qt::TextShowMnemonic, tabs.tabText(i)).width() + space;
      if (!tabs.tabIcon(i).isNull()) width += tabs.iconSize().width() + 4;
      // A tab can be wide enough and still be scrolled partly out of the bar, so both are tested.
      // In that case the message may name a need smaller than the width it has, and its ending
      // "not wholly shown" tells the real fault.
      const QRect at = tabs.tabRect(i);
      if (width > at.width() || !tabs.rect().contains(at))
        Fault(tabs, "tab \"" + tabs.tabText(i).toStdString() + "\" " +
                        NeedsWidth(width, at.width()) +
                        (tabs.rect().contains(at) ? "" : ", not wholly shown"));
    }
  }

  void GroupTitle(QGroupBox& box) {
    if (box.title().isEmpty()) return;
    QFont font = box.font();
    // A title 100 wide asks for a box of at least 116.
    const int width = QFontMetrics(font).size(Qt::TextShowMnemonic, box.title()).width() + 16;
    if (width > box.width()) Fault(box, "title " + NeedsWidth(width, box.width()));
  }

  // Each word of a header caption fits its column (else it is broken inside),
  // and every line the caption wraps to fits the header's height.
  void Grid(TSortGrid& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    ColumnsInView(grid);
    for (int col = 0; col < grid.ColCount(); ++col) {
      const int width = grid.ColWidths(col);
      // A column without width or with a hidden section shows nothing, so neither its caption nor
      // its cells are judged.
      if (width <= 0 || header->isSectionHidden(col)) continue;
      TFormatOptions format;
      TEditorKind kind;
      // Row 0 holds the captions; the values start at row 1.
      const QString caption = QString::fromStdString(grid.Cells(col, 0));
      if (!caption.trimmed().isEmpty() && header->isVisible()) {
        grid.GetCellFormat(col, 0, format, kind);
        const QFontMetrics fm(format.Font.Qt());
        int room = width - 4;
        // The column sorted on gives up 18 more pixels: at 100 wide its caption has 100 - 4 - 18 =
        // 78, that of another column 96.
        if (col == grid.SortOptions().SortCol && grid.SortOptions().CanSort) room -= 18;
        for (const QString& word : caption.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
          if (fm.horizontalAdvance(word) > room)
            Fault(grid, "header \"" + Oneline(caption) + "\": \"" + word.toStdString() + "\" " +
                            NeedsWidth(fm.horizontalAdvance(word), room));
        // The rectangle is 10000 high so that the height never limits the wrapping, and the result
        // is what the caption needs at this width. The least width of 1 keeps the rectangle valid
        // where room is zero or less, as in a sorted column 20 wide, where it is -2.
        const int height =
            fm.boundingRect(QRect(0, 0, std::max(room, 1), 10000), Qt::TextWordWrap, caption)
                .height();
        if (height > grid.RowHeights(0) - 4)
          Fault(grid, "header \"" + Oneline(caption) + "\" needs " + std::to_string(height) +
                          " px height, it has " + std::to_string(grid.RowHeights(0) - 4));
      }
      // With its rows hidden, only the header of the grid is judged.
      if (grid.HideRows) continue;
      for (int row = 1; row < grid.RowCount(); ++row) {
        const QString text = QString::fromStdString(grid.Cells(col, row));
        if (text.isEmpty()) continue;
        // The format is asked for cell by cell, since font, alignment and kind can differ within a
        // column, and the width must be measured in the font of that cell.
        grid.GetCellFormat(col, row, format, kind);
        if (format.HideText || kind == ekCheckBox) continue;
        int need = QFontMetrics(format.Font.Qt()).horizontalAdvance(text) + 4;
        // Left-aligned values in the first column are moved in by this margin, which costs them
        // room.
        if (col == 0 && format.AlignmentHorz == taLeftJustify) need += grid.firstColMargin;
        if (need > width) {
          Fault(grid, "cell " + std::to_string(col) + "," + std::to_string(row) + " \"" +
                          text.toStdString() + "\" under \"" + Oneline(grid.Cells(col, 0)) + "\" " +
                          NeedsWidth(need, width));
          break;  // one cut value per column says it
        }
      }
    }
  }

  // Every column shows at the grid's width: none left for the user to
  // scroll to (what was cut off at its right was as good as not there).
  void ColumnsInView(TSortGrid& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    int right = 0;
    for (int col = 0; col < grid.ColCount(); ++col) {
      const int width = grid.ColWidths(col);
      if (width <= 0 || header->isSectionHidden(col)) continue;
      right += width;
      // Adds up the widths of the shown columns. In a view of 300, columns of 120, 120 and 70 end
      // at 120, 240 and 310, so the third is reported. Those after it would end further right
      // still, so one fault is enough and the method returns.
      if (right > grid.viewport()->width() + 1) {
        Fault(grid, "column \"" + Oneline(grid.Cells(col, 0)) + "\" ends at " +
                        std::to_string(right) + " px, the view is " +
                        std::to_string(grid.viewport()->width()) + " px wide");
        return;
      }
    }
  }

  // A list of files (Qt's file chooser): every value whole in its column.
  void Tree(QTreeView& tree) {
    const QAbstractItemModel* model = tree.model();
    // Without a header the tree is not taken for a list with columns.
    if (model == nullptr || tree.isHeaderHidden()) return;
    const QHeaderView* header = tree.header();
    const int margin = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const QFontMetrics fm(tree.font());
    // Measures at most the first 50 rows directly under the root index, which bounds the work in a
    // large folder. Rows nested under those are not measured.
    const int rows = std::min(model->rowCount(tree.rootIndex()), 50);
    for (int col = 0; col < model->columnCount(tree.rootIndex()); ++col) {
      if (header->isSectionHidden(col)) continue;
      const int width = header->sectionSize(col);
      for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, col, tree.rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        int need = fm.horizontalAdvance(text) + margin;
        // An icon takes its own width and a gap of 4. When the tree has no icon size set, the
        // style's small icon size stands in.
        if (!index.data(Qt::DecorationRole).isNull())
          need +=
              (tree.iconSize().isValid() ? tree.iconSize().width()
                                         : tree.style()->pixelMetric(QStyle::PM_SmallIconSize)) +
              4;
        // The first column also loses one indentation when the root rows are decorated.
        if (col == 0) need += tree.rootIsDecorated() ? tree.indentation() : 0;
        if (need > width) {
          Fault(tree, "row " + std::to_string(row) + " \"" + text.toStdString() + "\" under \"" +
                          Oneline(model->headerData(col, Qt::Horizontal).toString()) + "\" " +
                          NeedsWidth(need, width));
          break;
        }
      }
    }
  }

  void Table(QTableWidget& table) {
    const QHeaderView* header = table.horizontalHeader();
    const int margin = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int col = 0; col < table.columnCount(); ++col) {
      if (table.isColumnHidden(col)) continue;
      const int width = table.columnWidth(col);
      if (const QTableWidgetItem* item = table.horizontalHeaderItem(col);
          item != nullptr && header->isVisible()) {
        int need = 0;
        // A caption may hold line breaks; its lines stand below each other, so the widest one
        // decides, not their sum.
        for (const QString& line : item->text().split('\n'))
          need = std::max(need, QFontMetrics(header->font()).horizontalAdvance(line) + 2 * margin);
        if (need > width)
          Fault(table, "header \"" + Oneline(item->text()) + "\" " + NeedsWidth(need, width));
      }
      for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* item = table.item(row, col);
        // A cell never filled has no item, and where a widget sits in the cell the item's text is
        // not what has to fit.
        if (item == nullptr || item->text().isEmpty() || table.cellWidget(row, col) != nullptr)
          continue;
        const int need = QFontMetrics(item->font()).horizontalAdvance(item->text()) + margin;
        if (need > width) {
          Fault(table, "cell " + std::to_string(col) + "," + std::to_string(row) + " \"" +
                           item->text().toStdString() + "\" " + NeedsWidth(need, width));
          break;
        }
      }
    }
  }

  // Keeps a fault on one line when the text it quotes has line breaks.
  static std::string Oneline(const QString& text) {
    QString one = text;
    one.replace('\n', ' ');
    return one.toStdString();
  }
  static std::string Oneline(const std::string& text) {
    return Oneline(QString::fromStdString(text));
  }

  // Builds the name a fault starts with: the class, then the object name if set, then up to 60
  // characters of the text in quotes, as in: QPushButton btnOk "OK".
  static std::string Name(const QWidget& w) {
    // The program's own classes, not the Qt class they derive from.
    int status = 0;
    // typeid gives the real class of the widget, also where that class has no Q_OBJECT and
    // className() would name a base. The call allocates the result with malloc, so it is copied
    // into name and then released with free, which accepts the null of a failed call.
    char* own = abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && own != nullptr ? own : w.metaObject()->className();
    std::free(own);
    if (!w.objectName().isEmpty()) name += " " + w.objectName().toStdString();
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(&w))
      text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(&w))
      text = button->text();
    else if (auto* box = qobject_cast<const QGroupBox*>(&w))
      text = box->title();
    else if (auto* label = dynamic_cast<const TSKPLabel*>(&w))
      text = label->Caption();
    if (!text.isEmpty()) name += " \"" + Oneline(text.left(60)) + "\"";
    return name;
  }

  static std::string Rect(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  }
  static std::string NeedsWidth(int need, int has) {
    return "needs " + std::to_string(need) + " px width, it has " + std::to_string(has);
  }
  static std::string Needs(int width, int height, QSize has) {
    return "needs " + std::to_string(width) + "x" + std::to_string(height) + ", it has " +
           std::to_string(has.width()) + "x" + std::to_string(has.height());
  }

  void Fault(const QWidget& w, const std::string& what) {
    faults_.push_back(Name(w) + ": " + what);
  }

  std::vector<std::string>& faults_;
};

}  // namespace

namespace {

// Qt's own texts that stay English when its Dutch translations are not
// loaded: the message boxes' buttons, the file chooser's labels and buttons.
bool QtEnglish(const QString& text) {
  // Only texts whose Dutch differs ("OK", "Help" and "Type" read alike).
  static const QStringList english = {"Yes",
                                      "No",
                                      "Cancel",
                                      "Open",
                                      "Save",
                                      "Close",
                                      "Apply",
                                      "Abort",
                                      "Retry",
                                      "Ignore",
                                      "Discard",
                                      "Yes to All",
                                      "No to All",
                                      "Save All",
                                      "Choose",
                                      "Look in:",
                                      "File name:",
                                      "Files of type:",
                                      "Name",
                                      "Size",
                                      "Date Modified",
                                      "Restore Defaults",
                                      "Show Details..."};
  // The & of a shortcut is dropped before comparing, so "&Yes" matches "Yes". The whole text must
  // match, capitals included: "Open file" does not count.
  QString plain = text;
  plain.remove(QLatin1Char('&'));
  return english.contains(plain.trimmed());
}

// Besides Qt's ready-made dialogs, a window with a QDialogButtonBox at any depth counts, since Qt
// supplies the texts of the standard buttons in it.
bool QtDialog(const QWidget& window) {
  return qobject_cast<const QMessageBox*>(&window) || qobject_cast<const QFileDialog*>(&window) ||
         qobject_cast<const QInputDialog*>(&window) ||
         qobject_cast<const QProgressDialog*>(&window) ||
         window.findChild<QDialogButtonBox*>() != nullptr;
}

void EnglishTexts(QWidget& window, std::vector<std::string>& faults) {
  // Other windows are left out: there a word like "Name" or "Open" need not come from Qt.
  if (!QtDialog(window)) return;
  auto fault = [&](const QString& text) {
    faults.push_back("Qt's English \"" + text.toStdString() + "\" in a Qt dialog");
  };
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (b->isVisible() && QtEnglish(b->text())) fault(b->text());
  for (QLabel* l : window.findChildren<QLabel*>())
    if (l->isVisible() && QtEnglish(l->text())) fault(l->text());
  for (QHeaderView* h : window.findChildren<QHeaderView*>()) {
    if (!h->isVisible() || h->model() == nullptr) continue;
    // Asks the model with the header's own orientation, so that row headers are read as well as
    // column headers.
    for (int i = 0; i < h->count(); ++i) {
      const QString text = h->model()->headerData(i, h->orientation()).toString();
      if (QtEnglish(text)) fault(text);
    }
  }
}

// The frame, title bar and borders included, inside the work area of the
// window's screen (without a window manager the frame is the window).
void OnWorkArea(QWidget& window, std::vector<std::string>& faults) {
  // Widgets inside another window have no frame of their own, and popups are not held to the work
  // area.
  if (!window.isWindow() || window.windowType() == Qt::Popup) return;
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  // Scaled by a share (120 dpi is 1.25), the logical edges round by a pixel.
  const int rounding = screen->devicePixelRatio() == 1.0 ? 0 : 1;
  const QRect area = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  // The area grows by the rounding on every side. At a ratio of 1.25 a frame may stick out one
  // pixel; at 1.0 it must fit exactly.
  if (area.adjusted(-rounding, -rounding, rounding, rounding).contains(frame)) return;
  auto text = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  };
  // A frame that starts above the work area gets the extra note, because the title bar is then the
  // part that falls outside. One that is only too wide or too low does not.
  faults.push_back("the window's frame " + text(frame) + " lies outside the work area " +
                   text(area) + (frame.top() < area.top() ? " (title bar out of reach)" : ""));
}

}  // namespace

// The window must be shown and laid out before the call, as the checks read real geometry and skip
// what is not visible. Faults come in a fixed order: the frame, the English texts, then the
// widgets from the outside in. An empty result means none of the checks found anything.
std::vector<std::string> LayoutFaults(QWidget& window) {
  std::vector<std::string> faults;
  OnWorkArea(window, faults);
  EnglishTexts(window, faults);
  TChecker(faults).Children(window, true);
  return faults;
}
